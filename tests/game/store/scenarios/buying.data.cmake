# The new player of the store buying scenario starts with 150 coins and two fish, so that the tank
# has room for one more; developer mode is on.
file(READ "${DATA_COPY}/EmptyPlayerInfo.xml" profile)
string(REPLACE "<DataElem name=\"Money\" type=\"int\" value=\"500\"/>" "<DataElem name=\"Money\" type=\"int\" value=\"150\"/>"
               profile "${profile}")
string(REGEX REPLACE "<itemInfo name=\"Fish_Dotted\"[^>]*/>" "" profile "${profile}")
file(WRITE "${DATA_COPY}/EmptyPlayerInfo.xml" "${profile}")
file(READ "${DATA_COPY}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA_COPY}/Settings.xml" "${settings}")
