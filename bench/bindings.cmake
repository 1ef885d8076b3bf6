# Calls per second of a bound engine member function from Lua, beside a plain Lua function call.
add_executable(bindings_bench ${CMAKE_CURRENT_LIST_DIR}/bindings_bench.cpp)
target_link_libraries(bindings_bench PRIVATE frame gui Core platform Luabind)
