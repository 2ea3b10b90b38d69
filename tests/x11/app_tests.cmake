# The X11 backend and the commands on the real display are tested here too:
# they need the same virtual desktops.
target_link_libraries(x11_tests PRIVATE tilvar_x11_backend nlohmann_json::nlohmann_json)
target_compile_definitions(x11_tests PRIVATE TILVAR_EXECUTABLE="$<TARGET_FILE:tilvar>")
add_dependencies(x11_tests tilvar)
