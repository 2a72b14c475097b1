/*
 * Resolves a "Type.Operation" name to registry entries and test-reads its arguments without
 * running anything. CheckScriptOperation finds the type, then the operation, then compares the
 * counts, and lastly reads each argument through an ArgumentContext, which turns a reading failure
 * into a DataError. The first failure ends the check.
 */
#include "app/script_operation.h"

#include "platform/core/errors.h"
#include "platform/data/json_file.h"
#include "platform/data/type_registry.h"

namespace sky::app {
namespace {

// Reads one argument of an operation; a failure names the argument (from 1) and the place
// inside it, such as "GameManager.MakeSlowMotion argument 2: expected a number".
class ArgumentContext final : public ReadContext {
public:
    ArgumentContext(const std::string& file, const std::string& place, std::string argument)
        : file_(file), place_(place), argument_(std::move(argument)) {}

    [[noreturn]] void Fail(const std::string& message) override {
        throw DataError(file_, place_, argument_ + pointer_ + ": " + message);
    }
    void Enter(const std::string& key) override {
        // Remembers the length before the key is added, since escaping can make the token longer
        // than the key. Entering "a" then "b" gives "/a/b" with marks 0 and 2; Leave cuts back to
        // 2, leaving "/a". Each Enter therefore needs its own Leave.
        marks_.push_back(pointer_.size());
        AppendJsonPointerToken(pointer_, key);
    }
    void Leave() override {
        pointer_.resize(marks_.back());
        marks_.pop_back();
    }
    void ReadReference(const nlohmann::json&, ObjectId&, const RefKind&) override {
        // Objects and templates are refused even when nested inside a value argument.
        Fail("an input script cannot name objects");
    }
    ObjectId ReadTemplate(const nlohmann::json&) override {
        Fail("an input script cannot name templates");
    }

private:
    // Held by reference: the caller's strings must outlive the context, which here lasts for one
    // argument.
    const std::string& file_;
    const std::string& place_;
    std::string argument_;
    std::string pointer_;
    std::vector<std::size_t> marks_;
};

std::string Arguments(std::size_t count) {
    if (count == 0) {
        return "no argument";
    }
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

}  // namespace

ScriptOperation CheckScriptOperation(const std::string& qualifiedName,
                                     const nlohmann::json& arguments, const std::string& file,
                                     const std::string& place) {
    // Without a dot, find gives npos, so the whole text becomes the type name; npos + 1 wraps to
    // 0, so the whole text is also the operation name.
    const std::size_t dot = qualifiedName.find('.');
    const std::string typeName = qualifiedName.substr(0, dot);
    ScriptOperation found;
    found.type = TypeRegistry::Get().Find(typeName);
    if (found.type == nullptr) {
        throw DataError(file, place, "unknown component type \"" + typeName + "\"");
    }
    // Among operations sharing a name, the one taking as many arguments as the script gives.
    found.op =
        found.type->FindOp(std::string_view(qualifiedName).substr(dot + 1), arguments.size());
    if (found.op == nullptr) {
        throw DataError(file, place, "unknown operation \"" + qualifiedName + "\"");
    }
    // The loop below indexes params by argument number, so the counts must agree before it starts.
    if (arguments.size() != found.op->arity) {
        throw DataError(file, place,
                        qualifiedName + " takes " + Arguments(found.op->arity) + ", not " +
                            std::to_string(arguments.size()));
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const ParamInfo& param = found.op->params[i];
        ArgumentContext context(file, place, qualifiedName + " argument " + std::to_string(i + 1));
        // Reports and objects are settled before CheckArgument, which is reached only by plain
        // value parameters.
        if (param.report != nullptr) {
            // A report exists only while an event hands it on: no argument form stands for one.
            context.Fail(std::string("takes a ") + param.reportName +
                         ", which an input script cannot pass");
        }
        if (param.isObject) {
            if (!arguments[i].is_null()) {
                context.Fail("takes an object; an input script can pass only null");
            }
        } else {
            // Called for its failures alone: no value that was read is kept, only the type and
            // operation are returned.
            CheckArgument(param, arguments[i], context);
        }
    }
    return found;
}

}  // namespace sky::app
