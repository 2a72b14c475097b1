/*
 * Draws a UI list as textured quads given in pixels, keeping the list's order. Build turns quads
 * into vertices and merges neighbours with equal state into batches, Upload sends the vertices,
 * and Draw sets the stencil state and issues one call per batch that has quads. Masks live in the
 * stencil buffer as the value 1: one batch writes them, later ones test against them, and a
 * ClearMask entry wipes them.
 */
#include "platform/render/ui_pass.h"

#include <cmath>
#include <cstddef>

#include "platform/core/mathf.h"

namespace sky {
namespace {

// Positions are pixels with the origin at the bottom left. On a screen 800 wide, x 200 becomes 200
// / 800 * 2 - 1 = -0.5.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vFill;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vFill = aFill;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fill kinds: 0 none, 1 horizontal, 2 vertical, 3 radial 360. Radial origins: 0 bottom,
// 1 right, 2 top, 3 left; the pie grows from there, clockwise on screen or not.
constexpr const char* kFragment = R"(
uniform sampler2D uTexture;
uniform float uAlphaTexture;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vFill;
out vec4 fragColor;
const float kTau = 6.28318530718;
bool Filled() {
    int kind = int(vFill.x + 0.5);
    float amount = vFill.y;
    int origin = int(vFill.z + 0.5);
    if (kind == 0 || amount >= 1.0) return true;
    if (amount <= 0.0) return false;
    if (kind == 1) return origin == 0 ? vLocal.x <= amount : vLocal.x >= 1.0 - amount;
    if (kind == 2) return origin == 0 ? vLocal.y <= amount : vLocal.y >= 1.0 - amount;
    vec2 d = vLocal - 0.5;
    vec2 s = origin == 0 ? vec2(0.0, -1.0)
           : origin == 1 ? vec2(1.0, 0.0)
           : origin == 2 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0);
    float counterClockwise = atan(s.x * d.y - s.y * d.x, dot(s, d));
    float angle = vFill.w > 0.5 ? -counterClockwise : counterClockwise;
    if (angle < 0.0) angle += kTau;
    return angle <= amount * kTau;
}
void main() {
    if (!Filled()) discard;
    vec4 texel = texture(uTexture, vUv);
    if (uAlphaTexture > 0.5) texel = vec4(1.0, 1.0, 1.0, texel.r);
    vec4 color = vColor * texel;
    // Fully clear texels write nothing, so a sprite marks a mask with its shape only.
    if (color.a < 0.004) discard;
    fragColor = color;
}
)";

// Positive angles turn counter-clockwise with y up: (1, 0) turned by 90 degrees about the origin
// lands on (0, 1).
Vector2 Rotate(Vector2 point, Vector2 pivot, float cosine, float sine) {
    const Vector2 d = point - pivot;
    return pivot + Vector2(cosine * d.x - sine * d.y, sine * d.x + cosine * d.y);
}

}  // namespace

UiPass::UiPass() : program_("ui", kVertex, kFragment) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array remembers the attribute layout and the index buffer, so later code only has
    // to bind the array.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 2, offsetof(Vertex, local));
    attribute(3, 4, offsetof(Vertex, color));
    attribute(4, 4, offsetof(Vertex, fill));
    // This binding is stored in the vertex array, so it must happen while the array is still
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
}

UiPass::~UiPass() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void UiPass::Build(const UiDrawList& list) {
    vertices_.clear();
    batches_.clear();
    for (const UiQuad& quad : list.quads()) {
        // Clearing a mask needs no picture and takes texture 0, which for other quads means skip.
        const GLuint texture =
            quad.stencil == UiStencil::ClearMask ? 0 : textures_.Get(quad.texture, frame_);
        if (texture == 0 && quad.stencil != UiStencil::ClearMask) {
            continue;  // a picture that cannot be read safely
        }
        // One-channel textures hold coverage: the shader reads red as alpha and takes white as the
        // colour.
        const bool alphaTexture = quad.texture != nullptr && quad.texture->channels == 1;
        // Counted before this quad's four vertices are added, so it is the quad's own index.
        // Skipped quads and mask clears add no vertices and do not shift it.
        const std::size_t quadIndex = vertices_.size() / 4;
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        // Only the latest batch may grow, because list order decides what covers what. Textures A,
        // A, B, A therefore make three batches, not two.
        if (last == nullptr || last->texture != texture || last->alphaTexture != alphaTexture ||
            last->stencil != quad.stencil || quad.stencil == UiStencil::ClearMask) {
            batches_.push_back({texture, alphaTexture, quad.stencil, quadIndex, 0});
            last = &batches_.back();
        }
        if (quad.stencil == UiStencil::ClearMask) {
            // The batch stays with no quads; Draw uses it just to clear the stencil at this point
            // in the order.
            continue;
        }
        ++last->quadCount;

        const float angle = quad.rotationDegrees * mathf::kDeg2Rad;
        const float cosine = std::cos(angle);
        const float sine = std::sin(angle);
        // The pivot is a fraction of the quad: 0.5 between 100 and 300 gives 200.
        const Vector2 pivot = quad.min + quad.pivot * (quad.max - quad.min);
        // Packed in the order the shader reads: kind, amount, origin, direction. Kind 1 with
        // amount 0.25 and origin 0 keeps only fragments whose local x is at most 0.25.
        const Vector4 fill(static_cast<float>(quad.fill), quad.fillAmount,
                           static_cast<float>(quad.fillOrigin), quad.fillClockwise ? 1.0f : 0.0f);
        // Bottom left, top left, top right, bottom right: the order the index pattern in Upload
        // relies on. The unrotated corner also goes to the shader, so fills turn with the quad.
        const Vector2 local[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        for (const Vector2& corner : local) {
            const Vector2 position = quad.min + corner * (quad.max - quad.min);
            const Vector2 uv = quad.uvMin + corner * (quad.uvMax - quad.uvMin);
            vertices_.push_back(
                {Rotate(position, pivot, cosine, sine), uv, corner, quad.color, fill});
        }
    }
}

void UiPass::Upload() {
    const std::size_t quads = vertices_.size() / 4;
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (quads > quadCapacity_) {
        quadCapacity_ = quads * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCapacity_ * 4 * sizeof(Vertex)),
                     nullptr, GL_STREAM_DRAW);
        // Indices depend only on the quad's number, so they are rebuilt only when capacity grows.
        // Quad 1 owns vertices 4 to 7 and gets 4, 5, 6 and 4, 6, 7.
        indices_.clear();
        for (std::uint32_t q = 0; q < quadCapacity_; ++q) {
            const std::uint32_t first = q * 4;
            indices_.insert(indices_.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
        }
        // This reaches indexBuffer_ because vertexArray_, which holds that binding, was bound
        // above.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                     indices_.data(), GL_STATIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
}

void UiPass::ApplyStencil(UiStencil stencil) {
    // WriteMask closes colour writes, so they are reopened before each state is chosen.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (stencil) {
        case UiStencil::None:
            glDisable(GL_STENCIL_TEST);
            break;
        case UiStencil::WriteMask:
            glEnable(GL_STENCIL_TEST);
            glStencilMask(0xFF);
            // Each fragment that survives the shader's discards writes 1, so the mask takes the
            // picture's visible shape while colour stays untouched.
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            break;
        case UiStencil::InsideMask:
        case UiStencil::OutsideMask:
            glEnable(GL_STENCIL_TEST);
            // Masked content tests the mark without changing it, so several batches can share one
            // mask.
            glStencilMask(0x00);
            glStencilFunc(stencil == UiStencil::InsideMask ? GL_EQUAL : GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            break;
        case UiStencil::ClearMask:
            // glClear obeys the stencil write mask, which masked content leaves at 0x00; without
            // this line the clear would do nothing.
            glStencilMask(0xFF);
            glClear(GL_STENCIL_BUFFER_BIT);
            glDisable(GL_STENCIL_TEST);
            break;
    }
}

void UiPass::Draw(const UiDrawList& list, int width, int height) {
    ++frame_;
    drawCalls_ = 0;
    Build(list);
    if (!batches_.empty()) {
        Upload();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        program_.Use();
        glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width),
                    static_cast<float>(height));
        glUniform1i(program_.Uniform("uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        const GLint alphaTexture = program_.Uniform("uAlphaTexture");
        for (const Batch& batch : batches_) {
            // Applied before the empty check, because a ClearMask batch has no quads but must
            // still clear.
            ApplyStencil(batch.stencil);
            if (batch.quadCount == 0) {
                continue;
            }
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            glUniform1f(alphaTexture, batch.alphaTexture ? 1.0f : 0.0f);
            // The last argument is a byte offset into the index buffer: a batch starting at quad 3
            // begins at 3 * 6 * 4 = 72.
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(batch.firstQuad * 6 * sizeof(std::uint32_t)));
            ++drawCalls_;
        }
        glBindVertexArray(0);
        // A list that ends on a mask write would otherwise leave colour writes off for whatever is
        // drawn next.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
        glDisable(GL_STENCIL_TEST);
    }
    // Runs even when the list was empty, so the texture cache is told of each frame.
    textures_.Sweep(frame_);
}

}  // namespace sky
