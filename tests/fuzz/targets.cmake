# Every fuzz target, one entry each:
#   sms_fuzz_target(<name> DIR <folder under tests/fuzz> LIBS <libraries> [SEEDS <tests/data kinds>])
# The folder holds the source (SMS_FUZZ_TARGET(<name>)), <name>.dict when there is one, corpus/
# and regressions/. The fuzz build makes one libFuzzer program of each entry; the unit tests
# replay every corpus and regression file through the same code.
sms_fuzz_target(png_zlib DIR png LIBS sms_imaging SEEDS pngsuite)
sms_fuzz_target(png_builtin DIR png LIBS sms_imaging SEEDS pngsuite)
sms_fuzz_target(png_gdiplus DIR png LIBS sms_imaging SEEDS pngsuite)
sms_fuzz_target(inflate DIR inflate LIBS sms_imaging ZLIB::ZLIB)
sms_fuzz_target(answers DIR answers LIBS sms_app)
sms_fuzz_target(encoders DIR encoders LIBS sms_app)
sms_fuzz_target(sim_query DIR sim_query LIBS sms_service_sim)
sms_fuzz_target(gif DIR readers LIBS sms_imaging SEEDS gif)
sms_fuzz_target(gif_platform DIR readers LIBS sms_imaging SEEDS gif)
sms_fuzz_target(ico DIR readers LIBS sms_imaging SEEDS ico)
sms_fuzz_target(bmp DIR readers LIBS sms_imaging SEEDS bmp)
sms_fuzz_target(metafile DIR metafile LIBS sms_imaging Qt6::Gui SEEDS metafile)
sms_fuzz_target(engine DIR engine LIBS sms_imaging)
