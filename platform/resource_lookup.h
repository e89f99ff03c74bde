// The resources the program cannot do without. A missing one is a fault of the build, not
// something to carry on from: the program ends with a line on stderr naming it.
#pragma once

#include <span>
#include <string_view>

#include "res/resource_format.h"

[[noreturn]] void MissingResource(std::string_view kind, int id);

// The row with the identifier in one of the module's tables.
template <typename Row>
const Row& RequireResource(const res::ResourceModule* module,
                           std::span<const Row> res::ResourceModule::*table, int id,
                           std::string_view kind) {
  const Row* row = module != nullptr ? res::Find(module->*table, id) : nullptr;
  if (row == nullptr) {
    MissingResource(kind, id);
  }
  return *row;
}
