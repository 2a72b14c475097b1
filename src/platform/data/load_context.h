#pragma once
// The reading context of one data file: it knows the file's name and the JSON pointer of the
// value being read (for messages), and it collects object references until the file's whole
// tree is built, then points them at their objects.
//
// A file is read on past its first problem, so that one load reports them all: each piece of
// the file that can be skipped on its own (a field, a component, an object, a reference) is
// read through Collect, which keeps the piece's failure and goes on. A failure that leaves
// nothing sound to read on from (a file that expands past its limits) is raised with Stop and
// ends the file. Problems of another file (a template it includes) end it too: that file
// reports its own when it is loaded.
#include <string>
#include <vector>

#include "platform/data/field_traits.h"

namespace sky {

class Assets;

class LoadContext final : public ReadContext {
public:
    // file names the file in messages. Without assets, template references are refused.
    LoadContext(std::string file, Assets* assets);

    [[noreturn]] void Fail(const std::string& message) override;
    // Fails so that no Collect goes on past it.
    [[noreturn]] void Stop(const std::string& message);
    // Runs work; a failure of this file that Collect may skip is kept and reading goes on.
    template <class Work>
    void Collect(Work&& work) {
        try {
            work();
        } catch (const DataError& error) {
            if (stopped_ || error.file() != file_) {
                stopped_ = true;  // every Collect around this one lets it through too
                throw;
            }
            collected_.push_back(error);
        }
    }
    // Throws the problems kept so far (a DataErrorList), if there are any, followed by last
    // (and the problems it lists) when it is given.
    void ThrowCollected(const DataError* last = nullptr);
    void Enter(const std::string& key) override { place_.push_back(key); }
    void Leave() override { place_.pop_back(); }
    void ReadReference(const nlohmann::json& value, ObjectId& target, const RefKind& kind) override;
    ObjectId ReadTemplate(const nlohmann::json& value) override;

    // Points every reference read so far into the finished tree of the file. The slots the
    // references were read into must still be where they were.
    void ResolveReferences(const GameObject& root);

    // The JSON pointer of the current place ("/children/4/components/0/fireDelay").
    std::string Pointer() const;
    const std::string& file() const { return file_; }
    // How deep the object being read lies, counted from the root of the outermost file being
    // loaded (a template included at depth 3 starts at 3); templates it includes start there.
    int objectDepth() const { return objectDepth_; }
    void SetObjectDepth(int depth) { objectDepth_ = depth; }
    Assets* assets() const { return assets_; }

private:
    struct Pending {
        ObjectId* target;
        std::string path;
        std::string component;
        RefKind kind;
        std::string pointer;
    };
    void Resolve(const GameObject& root, const Pending& reference) const;

    std::string file_;
    Assets* assets_;
    std::vector<std::string> place_;
    std::vector<Pending> pending_;
    std::vector<DataError> collected_;
    bool stopped_ = false;
    int objectDepth_ = 0;
};

// Enters a key for the life of the scope. A failure unwinds past it, and the context is not
// used after one.
class ContextPlace {
public:
    ContextPlace(ReadContext& context, const std::string& key) : context_(context) {
        context_.Enter(key);
    }
    ~ContextPlace() { context_.Leave(); }
    ContextPlace(const ContextPlace&) = delete;
    ContextPlace& operator=(const ContextPlace&) = delete;

private:
    ReadContext& context_;
};

// The first component of the object whose type is (or derives from) the named one; "Name#2"
// is the third such component. "Transform" is the object's transform.
Component* FindComponentByTypeName(const GameObject& object, std::string_view typeName);

}  // namespace sky
