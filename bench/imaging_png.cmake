find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
sms_add_bench(imaging_png LIBS sms_imaging ZLIB::ZLIB PNG::PNG)
