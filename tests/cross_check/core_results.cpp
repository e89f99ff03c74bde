// The core's results on a reproducible stream of inputs, written as a digest that two builds of
// the core can be compared by: the WebAssembly one against the native one, which the MPFR check
// holds to the exact model. Five families, each of COUNT inputs: both conversions, the Duration
// text written and read, and whole commands over eight field texts, mostly ones that read. Each
// family prints one line per block of 65536 inputs with a hash of every result in it, so that a
// difference names its family and block; `--each FAMILY BLOCK` prints that block's results one per
// line instead.
//
//   core_results SEED COUNT
//   core_results SEED COUNT --each duration-text 3
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "core/control_ids.h"
#include "core/field_exchange.h"
#include "core/poison.h"
#include "core/text_forms.h"

namespace {

constexpr std::uint64_t kBlock = 65536;

// std::bit_cast, which libc++ 13 has not.
float FloatFromBits(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
std::uint32_t BitsOfFloat(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Raw 64-bit draws shaped into the inputs; only the generator's bits are used, so a seed gives the
// same inputs with any standard library.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : m_engine(seed) {}

  std::uint32_t Uniform() { return static_cast<std::uint32_t>(m_engine() >> 32); }
  std::uint32_t Below(std::uint32_t bound) {
    return static_cast<std::uint32_t>((m_engine() >> 32) * bound >> 32);
  }

  // Uniform, every bit length equally likely, or small, as typed values mostly are.
  std::uint32_t AnyInteger() {
    switch (Below(3)) {
      case 0:
        return Uniform();
      case 1: {
        const std::uint32_t length = Below(33);
        return length == 0 ? 0 : (1U << (length - 1)) | (Uniform() & ((1U << (length - 1)) - 1));
      }
      default:
        return Below(2000);
    }
  }

  // Any bit pattern (NaNs, infinities and subnormals included), a short decimal at any exponent a
  // float has, or a whole number of ticks in seconds.
  float AnyFloat() {
    switch (Below(3)) {
      case 0:
        return FloatFromBits(Uniform());
      case 1:
        return std::strtof(DecimalText(6, 84, 45).c_str(), nullptr);
      default:
        return static_cast<float>(Below(250000)) * 0.04F;
    }
  }

  // A decimal number with up to `digits` digits, a point somewhere, an exponent from -offset to
  // span-offset-1 and a sign.
  std::string DecimalText(std::uint32_t digits, std::uint32_t span, std::uint32_t offset) {
    std::string text = Below(4) == 0 ? "-" : "";
    const std::uint32_t count = 1 + Below(digits);
    const std::uint32_t point = Below(count + 1);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (i == point && i != 0) {
        text += '.';
      }
      text += static_cast<char>('0' + Below(10));
    }
    text += 'e';
    text += std::to_string(static_cast<int>(Below(span)) - static_cast<int>(offset));
    return text;
  }

  // What a user might type into a Duration or an integer field: numbers of every shape, around
  // the limits of both types, with blanks, and text that does not read.
  std::string FieldText() {
    static constexpr std::array<std::string_view, 12> kOdd = {
        "", " ", "abc", "1,5", "0x10", "inf", "nan", "+", "1e", "..", "--1", "1e+",
    };
    switch (Below(8)) {
      case 0:
        return std::string(kOdd[Below(static_cast<std::uint32_t>(kOdd.size()))]);
      case 1:
        return DecimalText(20, 700, 350);
      case 2:
        return DecimalText(9, 20, 10);
      case 3:
        return std::string("3.40282").append(std::to_string(Below(100000))).append("e38");
      case 4:
        return std::string(1, ' ').append(std::to_string(AnyInteger())).append(1, '\t');
      case 5:
        return std::to_string(0xFFFFFFF0ULL + Below(32));
      default: {
        std::string text = std::to_string(AnyInteger());
        if (Below(3) == 0) {
          text.insert(Below(static_cast<std::uint32_t>(text.size()) + 1), 1, '.');
        }
        return text;
      }
    }
  }

 private:
  std::mt19937_64 m_engine;
};

// 64-bit FNV-1a over the results of a block, or each result printed on its own line.
class Results {
 public:
  explicit Results(bool each) : m_each(each) {}

  void Number(std::uint64_t value) {
    Text(std::to_string(value));
    Text(" ");
  }
  void Float(float value) { Number(std::isnan(value) ? 0x7FC00000U : BitsOfFloat(value)); }
  void Text(std::string_view text) {
    if (m_each) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      return;
    }
    for (const char c : text) {
      m_hash = (m_hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    }
  }
  void EndInput() { Text(m_each ? "\n" : "|"); }
  void EndBlock(std::string_view family, std::uint64_t block) {
    if (!m_each) {
      std::printf("%.*s %llu %016llx\n", static_cast<int>(family.size()), family.data(),
                  static_cast<unsigned long long>(block), static_cast<unsigned long long>(m_hash));
    }
    m_hash = kOffset;
  }

 private:
  static constexpr std::uint64_t kOffset = 0xCBF29CE484222325ULL;
  bool m_each;
  std::uint64_t m_hash = kOffset;
};

void AllValues(Results& out, const EffectValues& values) {
  for (const std::uint32_t n :
       {values.m_dwParam, values.m_dwMinValue, values.m_dwMaxValue, values.m_dwDpsMin,
        values.m_dwDpsMax, values.m_dwDamageMin, values.m_dwDamageMax}) {
    out.Number(n);
  }
  out.Float(values.m_fDuration);
}

// The eight fields' texts, and the field where a reading stopped.
class Fields final : public FieldTexts {
 public:
  std::string ReadText(int controlId) override { return m_texts[Slot(controlId)]; }
  void WriteText(int controlId, std::string_view text) override {
    m_texts[Slot(controlId)].assign(text);
  }
  void ReportFailure(const ParseFailure& failure) override { m_failure = failure.controlId; }

  std::array<std::string, 8> m_texts;
  int m_failure = 0;

 private:
  static std::size_t Slot(int controlId) { return static_cast<std::size_t>(controlId - IDC_PARAM); }
};

void Damages(Draws& draw, Results& out) {
  EffectValues values;
  values.m_dwParam = draw.AnyInteger();
  values.m_dwMinValue = draw.AnyInteger();
  values.m_dwMaxValue = draw.AnyInteger();
  EvaluateDamages(values);
  AllValues(out, values);
}

void Parameters(Draws& draw, Results& out) {
  EffectValues values;
  values.m_fDuration = draw.AnyFloat();
  values.m_dwDpsMin = draw.AnyInteger();
  values.m_dwDpsMax = draw.AnyInteger();
  EvaluateParameters(values);
  AllValues(out, values);
}

void DurationWritten(Draws& draw, Results& out) {
  out.Text(FormatDuration(draw.AnyFloat()));
}

void DurationRead(Draws& draw, Results& out) {
  const std::optional<float> value = ParseDuration(draw.FieldText());
  out.Number(value.has_value() ? 1 : 0);
  out.Float(value.value_or(0.0F));
}

void Command(Draws& draw, Results& out) {
  Fields fields;
  for (std::size_t i = 0; i < fields.m_texts.size(); ++i) {
    if (draw.Below(8) == 0) {
      fields.m_texts[i] = draw.FieldText();
    } else if (static_cast<int>(i) + IDC_PARAM == IDC_DURATION) {
      fields.m_texts[i] = draw.DecimalText(8, 16, 10);
    } else {
      fields.m_texts[i] = std::to_string(draw.AnyInteger());
    }
  }
  EffectValues values;
  if (draw.Below(2) == 0) {
    RunEvaluateDamages(values, fields);
  } else {
    RunEvaluateParameters(values, fields);
  }
  out.Number(static_cast<std::uint64_t>(fields.m_failure));
  for (const std::string& text : fields.m_texts) {
    out.Text(text);
    out.Text("/");
  }
}

struct Family {
  std::string_view name;
  void (*run)(Draws&, Results&);
};

constexpr std::array<Family, 5> kFamilies{{
    {"damages", Damages},
    {"parameters", Parameters},
    {"duration-text", DurationWritten},
    {"duration-read", DurationRead},
    {"command", Command},
}};

}  // namespace

int main(int argc, char** argv) {
  const bool each = argc == 6 && std::string_view(argv[3]) == "--each";
  if (argc != 3 && !each) {
    std::fprintf(stderr, "usage: %s SEED COUNT [--each FAMILY BLOCK]\n", argv[0]);
    return 2;
  }
  const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t count = std::strtoull(argv[2], nullptr, 10);
  const std::string_view only = each ? argv[4] : "";
  const std::uint64_t onlyBlock = each ? std::strtoull(argv[5], nullptr, 10) : 0;
  for (std::size_t f = 0; f < kFamilies.size(); ++f) {
    const Family& family = kFamilies[f];
    Draws draw(seed * kFamilies.size() + f);
    Results hashed(false);
    Results printed(true);
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t block = i / kBlock;
      Results& out = family.name == only && block == onlyBlock ? printed : hashed;
      family.run(draw, out);
      out.EndInput();
      if (!each && ((i + 1) % kBlock == 0 || i + 1 == count)) {
        hashed.EndBlock(family.name, block);
      }
    }
  }
  return 0;
}
