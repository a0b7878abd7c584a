// The simulator's query decoding and command handling on any request line: each line of the input
// is one "/<command>.php?<query>" request to the same simulated service, so a session of
// registrations, sends and lists can build up.
#include "fuzz_target.h"

#include "sim_service.h"
#include "sim_text.h"

SMS_FUZZ_TARGET(sim_query) {
  sim::Options options;
  options.accounts = {{"demo", "demo", 100}, {"\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD", "pw", 3}};
  sim::Service service(options);
  service.setBaseUrl("http://127.0.0.1:8470/");

  fuzzing::Input rest = data;
  for (int request = 0; request < 16 && !rest.empty(); ++request) {
    const auto [line, next] = fuzzing::splitAt(rest, '\n');
    rest = next;
    const std::string target = fuzzing::bytesOf(line);
    const std::size_t question = target.find('?');
    const std::string path = target.substr(0, question);
    const std::string query = question == std::string::npos ? "" : target.substr(question + 1);

    const sim::Reply reply = service.handle(path, query);
    SMS_FUZZ_CHECK(reply.status >= 200 && reply.status < 600);
    SMS_FUZZ_CHECK(sim::validUtf8(reply.body));
    SMS_FUZZ_CHECK(sim::validUtf8(reply.location));

    // The decoders on the raw value: what decodes comes back through the encoder.
    if (const auto bytes = sim::percentDecode(query)) {
      const auto again = sim::percentDecode(sim::percentEncode(*bytes));
      SMS_FUZZ_CHECK(again && *again == *bytes);
      if (const auto utf8 = sim::cp1251ToUtf8(*bytes)) {
        SMS_FUZZ_CHECK(sim::validUtf8(*utf8));
        SMS_FUZZ_CHECK(sim::utf8ToCp1251(*utf8) == *bytes);
      }
      if (sim::validUtf8(*bytes))
        SMS_FUZZ_CHECK(sim::utf16Length(*bytes) <= bytes->size());
    }
  }
}
