find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
add_executable(bench_inflate ${CMAKE_CURRENT_SOURCE_DIR}/inflate.cpp)
target_compile_definitions(bench_inflate PRIVATE SMS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(bench_inflate PRIVATE sms_imaging Qt6::Widgets ZLIB::ZLIB PkgConfig::LIBDEFLATE
                      benchmark::benchmark)
