#pragma once
// A JSON pointer into a data file, with each object and component it passes named beside its
// index, so that a designer finds the place without counting:
//
//   /children/5/components/1/fireDelay  ->  /children/5 (Sentry2)/components/1
//   (EnemyBase)/fireDelay
//
// An object is named by its "name", or, for a nested template that gives none, by the name of
// the template's root (templateName says it, from the template's path; empty when unknown).
// Tokens the document does not hold are kept as they are.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/scene/game_object.h"

namespace sky {

using TemplateNameOf = std::function<std::string(const std::string& templatePath)>;

std::string NamedPlace(const nlohmann::json& document, std::string_view pointer,
                       const TemplateNameOf& templateName);

// The JSON pointer of an object of the tree built from document (root is the tree's root), or
// empty when the file does not write the object itself (it comes from a nested template).
std::string PointerOfObject(const nlohmann::json& document, const GameObject& root,
                            const GameObject& object);

}  // namespace sky
