/*
 * Turns tree files into BehaviorTree objects and caches them by file, so repeated loads share one
 * tree. Load resolves the path and parses on a cache miss; TreeReader then reads the blackboard
 * first and the nodes recursively, checking each node's keys against that blackboard.
 * TreeReadContext follows the position in the JSON throughout, so that a failure is reported with
 * the place it occurred.
 */
#include "ai/tree/tree_assets.h"

#include <vector>

#include "ai/blackboard/blackboard_kind.h"
#include "ai/tree/behavior_composite_node.h"
#include "ai/tree/behavior_decorator_node.h"
#include "ai/tree/behavior_root_node.h"
#include "ai/tree/node_kind.h"
#include "platform/core/errors.h"
#include "platform/data/asset_path.h"
#include "platform/data/json_file.h"
#include "platform/data/load_context.h"
#include "platform/data/nesting_limit.h"

namespace sky {
namespace {

// The reading context of one tree file: the JSON pointer of the value being read, for
// messages. Tree assets live outside every scene, so they cannot refer to scene objects.
class TreeReadContext final : public ReadContext {
public:
    explicit TreeReadContext(std::string file) : file_(std::move(file)) {}

    // Must not return: callers go on to use iterators and pointers right after a failed check,
    // relying on the throw.
    [[noreturn]] void Fail(const std::string& message) override {
        throw DataError(file_, Pointer(), message);
    }
    // Enter and Leave have to stay balanced, because Pointer joins whatever is in place_ at that
    // moment.
    void Enter(const std::string& key) override { place_.push_back(key); }
    void Leave() override { place_.pop_back(); }
    void ReadReference(const nlohmann::json&, ObjectId&, const RefKind&) override {
        Fail("a tree asset cannot refer to scene objects");
    }
    ObjectId ReadTemplate(const nlohmann::json&) override {
        Fail("a tree asset cannot refer to templates");
    }

private:
    // With the places "root", "children", "0" and "duration" the result is
    // "/root/children/0/duration"; at the top level it is empty.
    std::string Pointer() const {
        std::string pointer;
        for (const std::string& key : place_) {
            AppendJsonPointerToken(pointer, key);
        }
        return pointer;
    }

    std::string file_;
    std::vector<std::string> place_;
};

// Reads one tree. boardKind_ is kept between the blackboard and the nodes, so a reader should not
// be reused for a second tree.
class TreeReader {
public:
    explicit TreeReader(TreeReadContext& context) : context_(context) {}

    std::shared_ptr<BehaviorTree> ReadTree(const nlohmann::json& value) {
        if (!value.is_object()) {
            context_.Fail("expected a tree {\"root\": ...}");
        }
        auto tree = std::make_shared<BehaviorTree>();
        // Unknown keys are refused rather than skipped, so a misspelt "blackboard" cannot pass as
        // a tree without one.
        for (const auto& [key, entry] : value.items()) {
            if (key != "root" && key != "blackboard") {
                ContextPlace place(context_, key);
                context_.Fail("unknown key \"" + key + "\" of a tree");
            }
        }
        if (!value.contains("root")) {
            context_.Fail("missing \"root\"");
        }
        // Read ahead of the root whatever their order in the file, because CheckKeys needs
        // boardKind_ while the nodes are read.
        if (const auto it = value.find("blackboard"); it != value.end()) {
            ContextPlace place(context_, "blackboard");
            tree->blackboard = ReadBlackboard(*it);
        }
        {
            ContextPlace place(context_, "root");
            // Indexing a const JSON object requires the key to exist, which the check for "root"
            // above ensures.
            tree->rootNode = ReadNode(value["root"], 0);
        }
        // The list holds raw pointers into the finished graph, which stay valid while rootNode
        // owns the nodes.
        BehaviorTree::Traverse(tree->rootNode.get(),
                               [&](BehaviorNode& node) { tree->nodes.push_back(&node); });
        return tree;
    }

private:
    std::shared_ptr<Blackboard> ReadBlackboard(const nlohmann::json& value) {
        if (!value.is_object()) {
            // Null too: a tree without a blackboard leaves the key out.
            context_.Fail(
                "expected a blackboard {\"kind\": ...} (a tree without one leaves "
                "\"blackboard\" out)");
        }
        // The kind is found before the loop over the fields, since it decides which fields exist;
        // its position in the object does not matter.
        const BlackboardKind* kind = nullptr;
        {
            ContextPlace place(context_, "kind");
            const auto it = value.find("kind");
            if (it == value.end()) {
                context_.Fail("missing the blackboard kind");
            }
            if (!it->is_string()) {
                context_.Fail("expected a blackboard kind name");
            }
            kind = FindBlackboardKind(it->get<std::string>());
            if (kind == nullptr) {
                context_.Fail("unknown blackboard kind \"" + it->get<std::string>() + "\"");
            }
        }
        std::shared_ptr<Blackboard> board = kind->New<Blackboard>();
        // From here on CheckKeys is active for the nodes of this tree.
        boardKind_ = kind;
        for (const auto& [key, entry] : value.items()) {
            if (key == "kind") {
                continue;
            }
            ContextPlace place(context_, key);
            const BlackboardKind* declaring = nullptr;
            const FieldInfo* field = kind->FindField(key, declaring);
            if (field == nullptr) {
                context_.Fail("unknown field \"" + key + "\" of " + kind->name);
            }
            // The field may come from a base kind, so the board is cast to the level that declared
            // it. Fields absent from the file keep the values New gave them.
            field->Read(declaring->cast(board.get()), entry, context_);
        }
        return board;
    }

    std::unique_ptr<BehaviorNode> ReadNode(const nlohmann::json& value, int depth) {
        if (!value.is_object()) {
            context_.Fail("expected a node {\"kind\": ...}");
        }
        // Bounds the recursion. The root has depth 0, so a node at exactly kMaxDataNesting is
        // still accepted and the one below it is refused.
        if (depth > kMaxDataNesting) {
            context_.Fail("nodes nested more than " + std::to_string(kMaxDataNesting) + " deep");
        }
        const NodeKind* kind = ReadKind(value);
        std::unique_ptr<BehaviorNode> node = kind->New<BehaviorNode>();
        // These casts decide which structural key applies. For a leaf all three are null, so
        // "child" or "children" falls through to ReadParameter and is refused unless the kind has
        // a field of that name.
        auto* composite = dynamic_cast<BehaviorCompositeNode*>(node.get());
        auto* decorator = dynamic_cast<BehaviorDecoratorNode*>(node.get());
        auto* root = dynamic_cast<BehaviorRootNode*>(node.get());
        for (const auto& [key, entry] : value.items()) {
            if (key == "kind") {
                continue;
            }
            ContextPlace place(context_, key);
            if (key == "guid") {
                FieldTraits<std::string>::Read(entry, node->guid, context_);
            } else if (key == "nodeName") {
                FieldTraits<std::string>::Read(entry, node->nodeName, context_);
            } else if (key == "position") {
                FieldTraits<Vector2>::Read(entry, node->position, context_);
            } else if (key == "children" && composite != nullptr) {
                // Children sit one level deeper, and the depth passed here is already theirs.
                ReadChildren(entry, *composite, depth + 1);
            } else if (key == "child" && (decorator != nullptr || root != nullptr)) {
                (decorator != nullptr ? decorator->child : root->child) =
                    ReadNode(entry, depth + 1);
            } else {
                ReadParameter(*kind, *node, key, entry);
            }
        }
        // Covers both a missing "children" key and an empty list, as either leaves the vector
        // empty.
        if (composite != nullptr && composite->children.empty()) {
            context_.Fail(kind->name + " needs \"children\": a list of at least one node");
        }
        if ((decorator != nullptr && decorator->child == nullptr) ||
            (root != nullptr && root->child == nullptr)) {
            context_.Fail(kind->name + " needs a \"child\" node");
        }
        // Has to wait until the loop is done, because a selector's key name may be set by one of
        // the parameters. Selectors the file leaves out are checked with their initial name.
        CheckKeys(*kind, *node);
        return node;
    }

    // Every key the node reads must be a key of the tree's blackboard, of the kind the node
    // reads; otherwise it would fail at every tick. A tree without a blackboard runs on an empty
    // one whose keys only the game's code can create, so there is nothing to check it against.
    void CheckKeys(const NodeKind& kind, BehaviorNode& node) {
        if (boardKind_ == nullptr) {
            return;
        }
        // Selectors declared by base kinds count too, so the walk goes up the whole chain.
        for (const NodeKind* level = &kind; level != nullptr; level = level->base()) {
            for (const auto& selector : level->fields) {
                const BlackboardKeyKind wantedKind = SelectedKeyKind(*selector);
                if (wantedKind == BlackboardKeyKind::None) {
                    continue;
                }
                const std::string& key = SelectorOf(*level, *selector, node).keyName;
                const FieldInfo* field = boardKind_->FindField(key);
                // None stands for two cases: the blackboard has no such field, or it has one that
                // is not usable as a key. Both end in the "does not have" message, while a key of
                // another kind gets the second message.
                const BlackboardKeyKind keyKind =
                    field != nullptr ? KeyKindOf(*field) : BlackboardKeyKind::None;
                if (field != nullptr && keyKind == wantedKind) {
                    continue;
                }
                ContextPlace place(context_, selector->name());
                const std::string wanted = std::string(KeyKindName(wantedKind)) + " key";
                if (keyKind == BlackboardKeyKind::None) {
                    context_.Fail(kind.name + " reads the " + wanted + " \"" + key + "\", which " +
                                  boardKind_->name + " does not have");
                }
                context_.Fail(kind.name + " reads a " + wanted + " and \"" + key + "\" of " +
                              boardKind_->name + " is a " + KeyKindName(keyKind) + " key");
            }
        }
    }

    // Resolves the node's kind before the node is created. Abstract kinds are refused here so that
    // the error points at "kind" in the file.
    const NodeKind* ReadKind(const nlohmann::json& value) {
        ContextPlace place(context_, "kind");
        const auto it = value.find("kind");
        if (it == value.end()) {
            context_.Fail("missing the node kind");
        }
        if (!it->is_string()) {
            context_.Fail("expected a node kind name");
        }
        const NodeKind* kind = FindNodeKind(it->get<std::string>());
        if (kind == nullptr) {
            context_.Fail("unknown node kind \"" + it->get<std::string>() + "\"");
        }
        if (kind->IsAbstract()) {
            context_.Fail("node kind " + kind->name + " is abstract");
        }
        return kind;
    }

    void ReadChildren(const nlohmann::json& value, BehaviorCompositeNode& composite, int depth) {
        if (!value.is_array()) {
            context_.Fail("expected a list of nodes");
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The index becomes part of the error position, so a fault in the third child is
            // reported under "2".
            ContextPlace place(context_, std::to_string(i));
            composite.children.push_back(ReadNode(value[i], depth));
        }
    }

    // Sets one field by its registered name, searching the kind and then its bases.
    void ReadParameter(const NodeKind& kind, BehaviorNode& node, const std::string& key,
                       const nlohmann::json& value) {
        const NodeKind* declaring = nullptr;
        const FieldInfo* field = kind.FindField(key, declaring);
        if (field == nullptr) {
            context_.Fail("unknown field \"" + key + "\" of " + kind.name);
        }
        // Applies only to fields whose minimum is exactly 0: -0.5 is refused and 0 passes. Values
        // that are not numbers skip this test and go to the field's own Read.
        if (field->min() && *field->min() == 0.0 && value.is_number() &&
            value.get<double>() < 0.0) {
            context_.Fail(key + " of " + kind.name + " cannot be negative");
        }
        // The cast starts from BehaviorNode, the root type of the node category, and goes down to
        // the class that declared the field.
        field->Read(declaring->cast(static_cast<BehaviorNode*>(&node)), value, context_);
    }

    TreeReadContext& context_;
    const BlackboardKind* boardKind_ = nullptr;  // the tree's blackboard, once read
};

}  // namespace

TreeAssets& TreeAssets::Get() {
    // Built on first use and shared by the whole program, so cached trees live until it ends
    // unless they are removed.
    static TreeAssets assets;
    return assets;
}

// Returns the cached tree itself, not a copy, so changes made through the pointer show up for the
// other users of that file; RunBehaviorTree clones it before running.
std::shared_ptr<BehaviorTree> TreeAssets::Load(const std::filesystem::path& root,
                                               std::string_view path) {
    const AssetPath resolved = ResolveAssetPath(root, path);
    if (resolved.file.empty()) {
        throw DataError(std::string(path), "", resolved.error);
    }
    // Normalising lets different spellings of a path share an entry: "trees/x/../pawn.json" and
    // "trees/pawn.json" give the same key.
    const std::string key = resolved.file.lexically_normal().string();
    if (const auto it = cache_.find(key); it != cache_.end()) {
        return it->second;
    }
    std::shared_ptr<BehaviorTree> tree =
        Parse(ReadJsonFile(resolved.file, resolved.normal), resolved.normal);
    tree->assetPath = resolved.normal;
    // Stored only after parsing succeeded, so a file that failed is read again on the next Load.
    cache_.emplace(key, tree);
    return tree;
}

// Works without the cache and leaves assetPath empty; label serves only as the file name in error
// messages.
std::shared_ptr<BehaviorTree> TreeAssets::Parse(const nlohmann::json& value,
                                                const std::string& label) {
    TreeReadContext context(label);
    return TreeReader(context).ReadTree(value);
}

}  // namespace sky
