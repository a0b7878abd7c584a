# The bare window that bench/start.sh times the program against.
add_executable(bench_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/bare_window.cpp)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)
# The watcher bench/start.sh times both with: the maps of the windows and the end of the start.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(XCB QUIET IMPORTED_TARGET xcb)
endif()
if(XCB_FOUND)
  add_executable(bench_start_watch ${CMAKE_CURRENT_SOURCE_DIR}/start_watch.cpp)
  target_link_libraries(bench_start_watch PRIVATE PkgConfig::XCB)
endif()
