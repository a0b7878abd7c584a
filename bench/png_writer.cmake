find_package(PNG REQUIRED)
sms_add_bench(png_writer LIBS sms_imaging PNG::PNG)
