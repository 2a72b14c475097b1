#pragma once
// The developer inspector (F1), drawn with Dear ImGui over the frame: the frame time and the
// time scale, the scene tree, and the selected object's components with their authored fields
// (read-only). It owns the ImGui context, its SDL backend and its renderer; while hidden it costs
// nothing but forwarding events.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/scene/object.h"

namespace sky {

class World;
class GameObject;
class Component;
class ImGuiRenderer;

// The header the inspector shows for a component: its registered type's name, "Transform" for
// an object's transform (which the data registry does not list: levels change it through
// "transform", never as a component).
std::string InspectorTitle(const Component& component);

class Inspector {
public:
    Inspector(SDL_Window* window, SDL_GLContext context);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool visible() const { return visible_; }
    void Toggle() { visible_ = !visible_; }
    // Returns true when the inspector takes the event (the game must not see it).
    bool HandleEvent(const SDL_Event& event);
    // Draws into the bound framebuffer; frameSeconds is the last real frame time.
    void Draw(World& world, float frameSeconds);

private:
    void DrawTree(GameObject& object);
    void DrawSelection();

    std::unique_ptr<ImGuiRenderer> renderer_;
    bool visible_ = false;
    ObjectId selected_;
};

}  // namespace sky
