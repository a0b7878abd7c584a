sms_add_bench(blend LIBS sms_imaging Qt6::Gui)
# The sprite sheet the blend tests check is the one measured.
target_include_directories(bench_blend PRIVATE ${PROJECT_SOURCE_DIR}/tests)
