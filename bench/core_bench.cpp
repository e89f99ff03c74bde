// The cost of each conversion, of each text form, and of one whole command in process: read eight
// texts, convert, write eight texts.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "core/field_exchange.h"
#include "core/text_forms.h"
#include "field_texts_fake.h"

namespace {

// Each conversion over a batch of varied inputs, so that the figure is the cost of one conversion
// in a stream of them rather than the latency of one isolated call.
constexpr std::size_t kBatch = 256;

std::array<EffectValues, kBatch> MakeInputs() {
  std::array<EffectValues, kBatch> inputs{};
  for (std::size_t i = 0; i < kBatch; ++i) {
    auto n = static_cast<std::uint32_t>(i);
    inputs[i].m_dwParam = 1 + n * 37;
    inputs[i].m_dwMinValue = 200 + n;
    inputs[i].m_dwMaxValue = 400 + 3 * n;
    inputs[i].m_fDuration = 0.04F * static_cast<float>(1 + n * 37);
    inputs[i].m_dwDpsMin = 20 + n % 50;
    inputs[i].m_dwDpsMax = 70 + n % 90;
  }
  return inputs;
}

template <void (*Convert)(EffectValues&)>
void BM_Conversion(benchmark::State& state) {
  const auto inputs = MakeInputs();
  std::array<EffectValues, kBatch> values{};
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      values[i] = inputs[i];
      Convert(values[i]);
    }
    benchmark::DoNotOptimize(values);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBatch));
}
BENCHMARK(BM_Conversion<EvaluateDamages>)->Name("EvaluateDamages/256");
BENCHMARK(BM_Conversion<EvaluateParameters>)->Name("EvaluateParameters/256");

void BM_FormatDuration(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatDuration(2621.44F));
  }
}
BENCHMARK(BM_FormatDuration);

void BM_ParseDuration(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseDuration("2621.44"));
  }
}
BENCHMARK(BM_ParseDuration);

// One command as a button press runs it: three inputs typed, then the whole command.
struct TypedInput {
  int id;
  std::string_view text;
};

void RunTypedCommand(benchmark::State& state, void (*command)(EffectValues&, FieldTexts&),
                     const std::array<TypedInput, 3>& typed) {
  EffectValues v;
  // The fake's logs saturate at their capacity and cost a compare from then on, so the figure is
  // the command's own cost.
  FieldTextsFake fields;
  Exchange(v, ExchangeDirection::ToFields, fields);
  for (auto _ : state) {
    for (const TypedInput& input : typed) {
      fields.WriteText(input.id, input.text);
    }
    command(v, fields);
    benchmark::DoNotOptimize(fields);
  }
}

void BM_EvaluateDamagesCommand(benchmark::State& state) {
  RunTypedCommand(state, RunEvaluateDamages,
                  {{{IDC_PARAM, "75"}, {IDC_MIN_VALUE, "256"}, {IDC_MAX_VALUE, "512"}}});
}
BENCHMARK(BM_EvaluateDamagesCommand);

void BM_EvaluateParametersCommand(benchmark::State& state) {
  RunTypedCommand(state, RunEvaluateParameters,
                  {{{IDC_DURATION, "2621.44"}, {IDC_DPS_MIN, "25"}, {IDC_DPS_MAX, "50"}}});
}
BENCHMARK(BM_EvaluateParametersCommand);

}  // namespace
