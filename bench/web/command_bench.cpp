// One whole command as a button press runs it (three inputs typed, the eight fields read,
// converted, the eight written), over the core's FieldTexts, timed in a loop: the same program
// natively and as WebAssembly in a browser page (bench/web-startup.js runs both). Prints one line
// per command: its name and nanoseconds per command.
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/control_ids.h"
#include "core/field_exchange.h"

namespace {

class Fields final : public FieldTexts {
 public:
  std::string ReadText(int controlId) override { return m_texts[Slot(controlId)]; }
  void WriteText(int controlId, std::string_view text) override {
    m_texts[Slot(controlId)].assign(text);
  }

 private:
  static std::size_t Slot(int controlId) { return static_cast<std::size_t>(controlId - IDC_PARAM); }
  std::array<std::string, 8> m_texts;
};

struct Typed {
  int id;
  std::string_view text;
};

double NanosecondsPerCommand(void (*command)(EffectValues&, FieldTexts&),
                             const std::array<Typed, 3>& typed) {
  EffectValues values;
  Fields fields;
  Exchange(values, ExchangeDirection::ToFields, fields);
  constexpr int kRounds = 200000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    for (const Typed& input : typed) {
      fields.WriteText(input.id, input.text);
    }
    command(values, fields);
  }
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / kRounds;
}

}  // namespace

int main() {
  for (int repeat = 0; repeat < 2; ++repeat) {  // the first round warms up
    const double damages = NanosecondsPerCommand(
        RunEvaluateDamages, {{{IDC_PARAM, "75"}, {IDC_MIN_VALUE, "256"}, {IDC_MAX_VALUE, "512"}}});
    const double parameters = NanosecondsPerCommand(
        RunEvaluateParameters,
        {{{IDC_DURATION, "2621.44"}, {IDC_DPS_MIN, "25"}, {IDC_DPS_MAX, "50"}}});
    if (repeat == 1) {
      std::printf("EvaluateDamages %.1f\nEvaluateParameters %.1f\n", damages, parameters);
    }
  }
  return 0;
}
