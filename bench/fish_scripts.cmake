# Per-frame cost of 30 fish driven by the demo behaviour scripts, beside the 60 fps frame budget.
if(TARGET brinemoor_test_support)
    add_executable(fish_scripts_bench ${CMAKE_CURRENT_LIST_DIR}/fish_scripts_bench.cpp)
    target_link_libraries(fish_scripts_bench PRIVATE game_services game_fish frame game_data gui Core platform Luabind
        brinemoor_test_support)
endif()
