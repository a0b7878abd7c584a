sms_add_bench(list_fill LIBS sms_app)
