#include "platform/data/inspector_event.h"

#include <string>

namespace sky {
namespace {

bool IsComponent(Object* object) {
    return dynamic_cast<Component*>(object) != nullptr;
}

std::string Kind(bool isObject, const char* reportName) {
    if (reportName != nullptr) {
        return std::string("a ") + reportName;
    }
    return isObject ? "an object" : "a value";
}

// Whether a parameter can take the event's own argument.
bool Fits(const ParamInfo& param, const EventSignature& signature) {
    if (param.report != nullptr || signature.report != nullptr) {
        return param.report != nullptr && signature.report != nullptr &&
               *param.report == *signature.report;
    }
    return param.isObject == signature.passesObject;
}

void FindOperation(const nlohmann::json& method, EventBinding& binding, ReadContext& context) {
    if (!method.is_string()) {
        context.Fail("expected \"Type.Operation\"");
    }
    const auto& name = method.get_ref<const std::string&>();
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) {
        context.Fail("expected \"Type.Operation\", got \"" + name + "\"");
    }
    binding.type = TypeRegistry::Get().Find(std::string_view(name).substr(0, dot));
    if (binding.type == nullptr) {
        context.Fail("unknown component type \"" + name.substr(0, dot) + "\"");
    }
    binding.op = binding.type->FindOp(std::string_view(name).substr(dot + 1));
    if (binding.op == nullptr) {
        context.Fail("unknown operation \"" + name + "\"");
    }
    if (binding.op->arity > 1) {
        context.Fail(name + " takes several arguments; an event binding passes at most one");
    }
}

void ReadArgument(const nlohmann::json& binding, EventBinding& out, const EventSignature& signature,
                  ReadContext& context) {
    const std::string method = out.type->name + "." + out.op->name;
    const auto arg = binding.find("arg");
    if (out.op->arity == 0) {
        if (arg != binding.end()) {
            context.Enter("arg");
            context.Fail(method + " takes no argument");
        }
        return;
    }
    const ParamInfo& param = out.op->params[0];
    if (arg == binding.end()) {
        if (signature.arity == 0) {
            context.Fail(method + " needs an argument and the event passes none");
        }
        if (!Fits(param, signature)) {
            context.Fail(method + " takes " + Kind(param.isObject, param.reportName) +
                         " and the event passes " +
                         Kind(signature.passesObject, signature.reportName));
        }
        return;
    }
    context.Enter("arg");
    if (param.report != nullptr) {
        context.Fail(method + " takes " + Kind(false, param.reportName) +
                     ", which only an event can pass");
    }
    out.hasArg = true;
    if (param.isObject) {
        if (!arg->is_null()) {
            context.ReadReference(*arg, out.argObject.idSlot(), param.object);
        }
    } else {
        CheckArgument(param, *arg, context);
        out.argValue = *arg;
    }
    context.Leave();
}

void ReadBinding(const nlohmann::json& value, EventBinding& out, const EventSignature& signature,
                 ReadContext& context) {
    if (!value.is_object()) {
        context.Fail("expected a binding {\"target\": ..., \"method\": \"Type.Operation\"}");
    }
    for (const auto& [key, unused] : value.items()) {
        if (key != "target" && key != "method" && key != "arg") {
            context.Enter(key);
            context.Fail("unknown key \"" + key + "\" of an event binding");
        }
    }
    const auto method = value.find("method");
    if (method == value.end()) {
        context.Fail("missing \"method\"");
    }
    context.Enter("method");
    FindOperation(*method, out, context);
    context.Leave();
    const auto target = value.find("target");
    if (out.op->isStatic) {
        if (target != value.end()) {
            context.Enter("target");
            context.Fail("a static operation takes no target");
        }
    } else {
        if (target == value.end() || target->is_null()) {
            context.Fail("missing required reference \"target\"");
        }
        context.Enter("target");
        context.ReadReference(*target, out.target.idSlot(),
                              RefKind{out.type->name.c_str(), &IsComponent, out.type});
        context.Leave();
    }
    ReadArgument(value, out, signature, context);
}

}  // namespace

void ReadEventBindings(const nlohmann::json& value, std::vector<EventBinding>& out,
                       const EventSignature& signature, ReadContext& context) {
    if (!value.is_array()) {
        context.Fail("expected a list of bindings");
    }
    // In place: the references resolved later point into these elements.
    out.assign(value.size(), EventBinding{});
    for (std::size_t i = 0; i < value.size(); ++i) {
        context.Enter(std::to_string(i));
        ReadBinding(value[i], out[i], signature, context);
        context.Leave();
    }
}

nlohmann::json WriteEventBindings(const std::vector<EventBinding>& bindings) {
    nlohmann::json out = nlohmann::json::array();
    for (const EventBinding& binding : bindings) {
        if (binding.op == nullptr || binding.type == nullptr) {
            continue;
        }
        nlohmann::json entry = {{"method", binding.type->name + "." + binding.op->name}};
        if (!binding.op->isStatic) {
            entry["target"] = WriteReference(binding.target.Get());
        }
        if (binding.hasArg) {
            entry["arg"] = binding.op->params[0].isObject ? WriteReference(binding.argObject.Get())
                                                          : binding.argValue;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

void RemapEventBindings(std::vector<EventBinding>& bindings, const RemapTable& table) {
    for (EventBinding& binding : bindings) {
        FieldTraits<Ref<Component>>::Remap(binding.target, table);
        FieldTraits<Ref<Object>>::Remap(binding.argObject, table);
    }
}

void InvokeEventBinding(const EventBinding& binding, const OpArg* eventArg) {
    if (binding.op == nullptr) {
        return;
    }
    Component* self = nullptr;
    if (!binding.op->isStatic) {
        self = binding.target.Get();
        if (self == nullptr) {
            return;
        }
    }
    if (binding.op->arity == 0) {
        binding.op->invoke(self, {});
        return;
    }
    if (binding.hasArg) {
        const OpArg constant{binding.argValue, binding.argObject.Get()};
        binding.op->invoke(self, std::span<const OpArg>(&constant, 1));
        return;
    }
    if (eventArg == nullptr) {
        throw OutOfRangeError("args: " + binding.op->name + " needs an argument");
    }
    // Stay reports call this every physics step: the argument is passed on, not copied.
    binding.op->invoke(self, std::span<const OpArg>(eventArg, 1));
}

}  // namespace sky
