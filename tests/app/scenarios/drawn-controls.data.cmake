# The player of the drawn controls scenario starts with 5000 coins at rank 3 (experience 1000).
file(READ "${DATA_COPY}/EmptyPlayerInfo.xml" profile)
foreach(pair "Money;500;5000" "Rank;0;3" "Experience;0;1000")
    list(GET pair 0 name)
    list(GET pair 1 from)
    list(GET pair 2 to)
    string(REPLACE "<DataElem name=\"${name}\" type=\"int\" value=\"${from}\"/>"
                   "<DataElem name=\"${name}\" type=\"int\" value=\"${to}\"/>" profile "${profile}")
endforeach()
file(WRITE "${DATA_COPY}/EmptyPlayerInfo.xml" "${profile}")
