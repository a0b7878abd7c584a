find_package(PNG REQUIRED)
add_executable(bench_png_peak ${CMAKE_CURRENT_SOURCE_DIR}/png_peak.cpp)
target_link_libraries(bench_png_peak PRIVATE sms_imaging Qt6::Gui PNG::PNG)
