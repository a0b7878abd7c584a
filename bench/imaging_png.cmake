find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
sms_add_bench(imaging_png LIBS sms_imaging ZLIB::ZLIB PNG::PNG)
target_compile_definitions(bench_imaging_png PRIVATE SMS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
