sms_add_bench(blend LIBS sms_imaging Qt6::Gui)
