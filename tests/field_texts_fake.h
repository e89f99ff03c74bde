// Field texts held in a map, standing in for a window's edits.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "field_exchange.h"

class MapFieldTexts : public FieldTexts {
 public:
  std::string ReadText(int controlId) override {
    reads.push_back(controlId);
    return texts[controlId];
  }
  void WriteText(int controlId, std::string_view text) override {
    writes.push_back(controlId);
    texts[controlId] = std::string(text);
  }

  std::map<int, std::string> texts;
  std::vector<int> reads;
  std::vector<int> writes;
};
