/*
 * Runs an ImGui window that shows the state of a world and lets the user pick an object in it.
 * Events go to ImGui as they arrive; Draw then builds a whole ImGui frame, walks the scene tree
 * from its roots, lists the picked object's components and hands the result to the renderer. The
 * tree and the details share only the selected handle, set by a click in one and resolved afresh
 * by the other on each drawn frame.
 */
#include "platform/render/inspector.h"

#include <cstdint>
#include <string>

#include <imgui.h>
#include <imgui_impl_sdl.h>

#include "platform/core/time.h"
#include "platform/data/type_registry.h"
#include "platform/render/imgui_renderer.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// Authored fields of the type and its bases, the base's first.
void DrawFields(const Component& component, const TypeInfo& type) {
    // Recursing before drawing puts inherited fields on top. Each level casts the component for
    // its own type, and that pointer is what its fields read from.
    if (const TypeInfo* base = type.base()) {
        DrawFields(component, *base);
    }
    const void* owner = type.castConst(&component);
    for (const auto& field : type.fields) {
        const std::string value = field->Write(owner).dump();
        // The text goes in through %s, so a percent sign in a value is not taken as a format.
        ImGui::BulletText("%s: %s", field->name().c_str(), value.c_str());
    }
}

}  // namespace

std::string InspectorTitle(const Component& component) {
    // The transform is recognized by address, before its type is asked for, so it gets a title
    // without being registered.
    if (&component == &component.transform()) {
        return "Transform";
    }
    const TypeInfo* type = component.type();
    return type != nullptr ? type->name : "(unregistered component)";
}

// The order matters: the IO settings and the SDL backend need the ImGui context, and the
// renderer's constructor reads its font atlas.
Inspector::Inspector(SDL_Window* window, SDL_GLContext context) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini beside the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    renderer_ = std::make_unique<ImGuiRenderer>();
}

// The reverse of construction: the renderer's destructor still touches the font atlas, so the
// ImGui context goes last.
Inspector::~Inspector() {
    renderer_.reset();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool Inspector::HandleEvent(const SDL_Event& event) {
    // Forwarded even while hidden, so ImGui's view of buttons and keys is not stale when the
    // window is shown again.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!visible_) {
        return false;
    }
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                       event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
    // Only mouse events are ever taken, and only when ImGui wants the mouse, as worked out at its
    // last NewFrame. Key events reach the game even while the inspector is open.
    return mouse && io.WantCaptureMouse;
}

void Inspector::Draw(World& world, float frameSeconds) {
    if (!visible_) {
        return;
    }
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 520), ImGuiCond_FirstUseEver);
    // The window's close button clears visible_ through this pointer. The current frame is still
    // finished, and the next Draw returns early.
    if (ImGui::Begin("Inspector (F1)", &visible_)) {
        // A frame of 0.02 s reads as 20.00 ms and 50 fps; a zero time shows 0 fps instead of
        // dividing by it.
        ImGui::Text("frame %.2f ms (%.0f fps), frame %ld", frameSeconds * 1000.0f,
                    frameSeconds > 0.0f ? 1.0f / frameSeconds : 0.0f, Time::frameCount());
        ImGui::Text("time scale %.3f, game time %.2f s", Time::timeScale(), Time::time());
        ImGui::Text("scene: %s", world.activeSceneName().c_str());
        ImGui::Separator();
        if (ImGui::BeginChild("tree", ImVec2(0, 240), true)) {
            for (std::size_t i = 0; i < world.rootCount(); ++i) {
                DrawTree(world.root(i));
            }
        }
        ImGui::EndChild();
        DrawSelection();
    }
    // End is due whatever Begin returned, as EndChild is for BeginChild; skipping either on a
    // collapsed window would unbalance ImGui's window stack.
    ImGui::End();
    ImGui::Render();
    renderer_->Render(*ImGui::GetDrawData());
}

void Inspector::DrawTree(GameObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.childCount() == 0) {
        flags |= ImGuiTreeNodeFlags_Leaf;
    }
    if (object.id() == selected_) {
        flags |= ImGuiTreeNodeFlags_Selected;
    }
    if (!object.activeInHierarchy()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    }
    // Ids from the handle, so objects with the same name stay apart.
    const bool open =
        ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<std::uintptr_t>(object.id().index)),
                          flags, "%s", object.name().c_str());
    // Popped before the children are drawn, so each object is dimmed by its own state alone.
    if (!object.activeInHierarchy()) {
        ImGui::PopStyleColor();
    }
    // This asks about the last item submitted, so it must come before the children add theirs.
    if (ImGui::IsItemClicked()) {
        selected_ = object.id();
    }
    if (open) {
        for (std::size_t i = 0; i < object.childCount(); ++i) {
            DrawTree(object.child(i));
        }
        // TreeNodeEx pushes a level only when it returns true, so the pop belongs inside this
        // branch.
        ImGui::TreePop();
    }
}

void Inspector::DrawSelection() {
    // The selection is a handle: an object destroyed since reads as nothing selected.
    auto* object = dynamic_cast<GameObject*>(Object::Resolve(selected_));
    if (object == nullptr) {
        ImGui::TextDisabled("select an object");
        return;
    }
    ImGui::Text("%s  tag %s  layer %d  %s", object->name().c_str(), object->tag().c_str(),
                object->layer(), object->activeSelf() ? "active" : "inactive");
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
        const Component& component = object->component(i);
        const TypeInfo* type = component.type();
        const std::string title = InspectorTitle(component);
        // Two components of one type share a title; the index keeps their headers from opening and
        // closing together.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            if (&component == &object->transform()) {
                const Vector3 p = object->transform().localPosition();
                const Vector3 e = object->transform().localEulerAngles();
                const Vector3 s = object->transform().localScale();
                ImGui::BulletText("position: %.3f %.3f %.3f", p.x, p.y, p.z);
                ImGui::BulletText("rotation: %.1f %.1f %.1f", e.x, e.y, e.z);
                ImGui::BulletText("scale: %.3f %.3f %.3f", s.x, s.y, s.z);
            } else if (type != nullptr) {
                if (!component.enabledSelf()) {
                    ImGui::TextDisabled("disabled");
                }
                DrawFields(component, *type);
            }
        }
        ImGui::PopID();
    }
}

}  // namespace sky
