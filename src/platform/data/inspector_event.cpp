/*
 * Loads, writes, remaps and calls the authored bindings of an event. Loading resolves the
 * operation first, because its parameters and whether it is static decide which other keys a
 * binding must or may have. Misfits between event and operation are reported at that point, so
 * invoking only has to choose between no argument, the binding's constant and the event's own
 * arguments. The Fail calls never return, which is why the code after them relies on the condition
 * just checked.
 */
#include "platform/data/inspector_event.h"

#include <string>

namespace sky {
namespace {

bool IsComponent(Object* object) {
    return dynamic_cast<Component*>(object) != nullptr;
}

// The report name takes precedence, so isObject matters only when there is none.
std::string Kind(bool isObject, const char* reportName) {
    if (reportName != nullptr) {
        return std::string("a ") + reportName;
    }
    return isObject ? "an object" : "a value";
}

// Whether a parameter can take the event's own argument.
bool Fits(const ParamInfo& param, const EventSignature& signature) {
    // A report fits only a parameter of exactly the same report type. Otherwise just object
    // against value is compared; neither the object's class nor the value's convertibility is
    // tested here.
    if (param.report != nullptr || signature.report != nullptr) {
        return param.report != nullptr && signature.report != nullptr &&
               *param.report == *signature.report;
    }
    return param.isObject == signature.passesObject;
}

// Whether an operation of several parameters can take every one of the event's arguments, in
// order: values only, each read from a value of the event's type.
bool TakesAll(const OpInfo& op, const EventSignature& signature) {
    // One-argument events carry no samples, so comparing the sample count too keeps the indexing
    // below in range.
    if (op.arity != signature.arity || signature.samples.size() != op.arity) {
        return false;
    }
    for (std::size_t i = 0; i < op.arity; ++i) {
        const ParamInfo& param = op.params[i];
        if (param.isObject || param.report != nullptr || signature.samples[i].is_null()) {
            return false;
        }
        // A trial read of the sample. The scratch context throws InvalidCastError, which becomes a
        // plain "no" here, leaving the caller to report the failure with the binding's place in
        // the data.
        try {
            ArgReadContext scratch;
            param.check(signature.samples[i], scratch);
        } catch (const InvalidCastError&) {
            return false;
        }
    }
    return true;
}

// hasArg: the binding gives its own constant, which only a one-parameter operation takes.
void FindOperation(const nlohmann::json& method, bool hasArg, const EventSignature& signature,
                   EventBinding& binding, ReadContext& context) {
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
    // The split is at the first dot: "UIManager.SpawnMoney" gives the type UIManager and the
    // operation SpawnMoney. Further dots would stay in the operation's name.
    const std::string_view opName = std::string_view(name).substr(dot + 1);
    // The argument count picks among overloads only when an event of two or more arguments passes
    // its own; otherwise the name alone decides.
    binding.op = hasArg || signature.arity < 2 ? binding.type->FindOp(opName)
                                               : binding.type->FindOp(opName, signature.arity);
    if (binding.op == nullptr) {
        context.Fail("unknown operation \"" + name + "\"");
    }
    // Operations of no or one parameter are matched against the argument later, in ReadArgument.
    if (binding.op->arity < 2) {
        return;
    }
    if (hasArg || signature.arity < 2) {
        context.Fail(name +
                     " takes several arguments; a binding of its own constant or of an "
                     "event of one argument passes at most one");
    }
    if (!TakesAll(*binding.op, signature)) {
        context.Fail(name + " takes " + std::to_string(binding.op->arity) +
                     " arguments that the event's " + std::to_string(signature.arity) +
                     " arguments do not fit");
    }
}

// Needs out.type and out.op already set by FindOperation. Settles where a single parameter gets
// its value: from the binding's constant if "arg" is present, otherwise from the event's first
// argument.
void ReadArgument(const nlohmann::json& binding, EventBinding& out, const EventSignature& signature,
                  ReadContext& context) {
    const std::string method = out.type->name + "." + out.op->name;
    const auto arg = binding.find("arg");
    if (out.op->arity > 1) {
        return;  // every argument comes from the event, as FindOperation checked
    }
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
    // A report is passed by address and type while the event runs, so it has no form as a constant
    // in JSON.
    if (param.report != nullptr) {
        context.Fail(method + " takes " + Kind(false, param.reportName) +
                     ", which only an event can pass");
    }
    // Set even when the constant is a null object: "arg": null then passes no object, rather than
    // falling back to the event's argument.
    out.hasArg = true;
    if (param.isObject) {
        if (!arg->is_null()) {
            context.ReadReference(*arg, out.argObject.idSlot(), param.object);
        }
    } else {
        // Checked now so that a bad constant fails at load; the JSON itself is kept and handed
        // over at each call.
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
    // Refusing unknown keys catches misspellings: "args" would otherwise be ignored and the
    // event's own argument passed in place of the constant.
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
    FindOperation(*method, value.contains("arg"), signature, out, context);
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
        // IsComponent accepts any component; the operation's type in the same RefKind is what
        // narrows the choice.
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
        // Bindings that never got an operation have no name to write, so the result can be shorter
        // than the input.
        if (binding.op == nullptr || binding.type == nullptr) {
            continue;
        }
        nlohmann::json entry = {{"method", binding.type->name + "." + binding.op->name}};
        if (!binding.op->isStatic) {
            entry["target"] = WriteReference(binding.target.Get());
        }
        // An empty object constant is written as null, not left out, so reading it back sets
        // hasArg again.
        if (binding.hasArg) {
            entry["arg"] = binding.op->params[0].isObject ? WriteReference(binding.argObject.Get())
                                                          : binding.argValue;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

// References to objects found in the table move to their copies; others keep pointing at the
// original. The type and operation are shared by all copies and need no change.
void RemapEventBindings(std::vector<EventBinding>& bindings, const RemapTable& table) {
    for (EventBinding& binding : bindings) {
        FieldTraits<Ref<Component>>::Remap(binding.target, table);
        FieldTraits<Ref<Object>>::Remap(binding.argObject, table);
    }
}

void InvokeEventBinding(const EventBinding& binding, std::span<const OpArg> eventArgs) {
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
    // Comes before the count check below, so a binding with its own constant also works on an
    // event that passes nothing.
    if (binding.hasArg) {
        const OpArg constant{binding.argValue, binding.argObject.Get()};
        binding.op->invoke(self, std::span<const OpArg>(&constant, 1));
        return;
    }
    // The span's first() requires at least that many elements. Extra ones are dropped: an event of
    // three arguments calling a one-parameter operation passes just its first.
    if (eventArgs.size() < binding.op->arity) {
        throw OutOfRangeError("args: " + binding.op->name + " needs " +
                              std::to_string(binding.op->arity) + " argument(s)");
    }
    // Stay reports call this every physics step: the arguments are passed on, not copied.
    binding.op->invoke(self, eventArgs.first(binding.op->arity));
}

}  // namespace sky
