/*
 * Translates a GameSceneLayout into a flat list of SDL draws once, then replays the list in order
 * on each render into a memory surface. An entry is a texture, a triangle fan or a filled
 * rectangle, told apart by which of its fields are filled. Setup can fail part way, so the caller
 * must check ready() before the first render, while the destructor copes with whatever was made.
 */
#pragma once

#include <SDL.h>

#include <vector>

#include "compositor/Frame.h"
#include "compositor/GameSceneLayout.h"
#include "compositor/PaintedSprite.h"

namespace compositor {

namespace display = platform::display;

// The same frame through SDL2's software renderer: bitmaps as textures, the opaque
// background copied without blending, shapes as triangle fans and filled rectangles.
class SdlGameScene {
public:
    explicit SdlGameScene(const GameSceneLayout& layout) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        // An early return leaves `ready_` false and the remaining handles null.
        if (surface_ == nullptr) return;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_ == nullptr) return;
        bool ok = true;
        // After the first failure the short circuit stops further textures from being made, and
        // `ready_` ends up false.
        for (const Placement& p : layout.backgrounds) ok = ok && addBitmap(p);
        for (const Placement& p : layout.sprites) ok = ok && addBitmap(p);
        for (const Placement& p : layout.character) ok = ok && addBitmap(p);
        for (const Disc& disc : layout.circles) addDisc(disc);
        for (const RoundedBox& box : layout.boxes) {
            for (const display::Rectangle& r : box.rectangles()) {
                // The two rectangles and the corner discs overlap, which does not show because the
                // box is opaque.
                Draw draw;
                draw.rect = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                             static_cast<float>(r.height)};
                // The cast to Uint8 keeps the low eight bits, so no mask is needed: 0xF0E0C0
                // splits into F0, E0 and C0.
                draw.color = {static_cast<Uint8>(box.color >> 16), static_cast<Uint8>(box.color >> 8),
                              static_cast<Uint8>(box.color), 255};
                draws_.push_back(std::move(draw));
            }
            for (const Disc& corner : box.corners()) addDisc(corner);
        }
        for (const Placement& p : layout.buttons) ok = ok && addBitmap(p);
        ready_ = ok;
    }
    ~SdlGameScene() {
        // Textures go before their renderer, because SDL_DestroyRenderer frees the ones it still
        // owns and their pointers would then dangle.
        for (const Draw& d : draws_) {
            if (d.texture != nullptr) SDL_DestroyTexture(d.texture);
        }
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    // A copy would hold the same raw handles and destroy them a second time.
    SdlGameScene(const SdlGameScene&) = delete;
    SdlGameScene& operator=(const SdlGameScene&) = delete;

    bool ready() const { return ready_; }

    void render() {
        // Applies to the fans and filled rectangles, and lets the 0.85 discs show what lies
        // behind; textures carry their own mode from addBitmap.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        // Nothing clears the surface first: in the scene from makeGameScene the opaque sky comes
        // first and covers the whole previous frame.
        for (const Draw& d : draws_) {
            if (d.texture != nullptr) {
                // The null centre makes SDL turn the picture about the middle of `rect`, matching
                // Placement, whose angle is likewise in clockwise degrees.
                SDL_RenderCopyExF(renderer_, d.texture, nullptr, &d.rect, d.angle, nullptr, d.flip);
            } else if (!d.fan.empty()) {
                SDL_RenderGeometry(renderer_, nullptr, d.fan.data(), static_cast<int>(d.fan.size()), d.indices.data(),
                                   static_cast<int>(d.indices.size()));
            } else {
                SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
                SDL_RenderFillRectF(renderer_, &d.rect);
            }
        }
        // SDL may queue draws, so the flush makes their work fall inside the render call being
        // timed.
        SDL_RenderFlush(renderer_);
    }

private:
    // `texture` is tested first, then `fan`; an entry with neither is drawn as a rectangle in
    // `color`.
    struct Draw {
        SDL_Texture* texture = nullptr;
        SDL_FRect rect{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{};
        std::vector<SDL_Vertex> fan;
        std::vector<int> indices;
    };

    bool addBitmap(const Placement& p) {
        Draw draw;
        draw.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.art.width, p.art.height);
        if (draw.texture == nullptr) return false;
        // Takes the straight pixels, since SDL's blend mode multiplies by alpha itself. The pitch
        // is in bytes, 560 for art 140 wide.
        SDL_UpdateTexture(draw.texture, nullptr, p.art.straight.data(), p.art.width * 4);
        SDL_SetTextureBlendMode(draw.texture, p.art.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(draw.texture, static_cast<Uint8>(channel(p.alpha * 255)));
        SDL_SetTextureScaleMode(draw.texture, p.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        const float w = static_cast<float>(p.scale * p.art.width);
        const float h = static_cast<float>(p.scale * p.art.height);
        // Mirroring is left to `flip`, so the size stays positive. Art 65 wide centred at 100.5
        // starts at 68, a whole pixel.
        draw.rect = {static_cast<float>(p.centerX) - w / 2, static_cast<float>(p.centerY) - h / 2, w, h};
        draw.angle = p.rotation;
        draw.flip = p.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        draws_.push_back(std::move(draw));
        return true;
    }

    // Builds a fan with the centre at index 0 and the outline from index 1 on, giving every vertex
    // the same colour and alpha.
    void addDisc(const Disc& disc) {
        Draw draw;
        const SDL_Color color{static_cast<Uint8>(disc.color >> 16), static_cast<Uint8>(disc.color >> 8),
                              static_cast<Uint8>(disc.color), static_cast<Uint8>(channel(disc.alpha * 255))};
        draw.fan.push_back({{static_cast<float>(disc.x), static_cast<float>(disc.y)}, color, {0, 0}});
        for (const display::Point& p : circleOutline(disc)) {
            draw.fan.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, color, {0, 0}});
        }
        const int rim = static_cast<int>(draw.fan.size()) - 1;
        for (int i = 0; i < rim; ++i) {
            // The modulo closes the ring: with 80 rim points the last triangle is 0, 80, 1.
            draw.indices.insert(draw.indices.end(), {0, 1 + i, 1 + (i + 1) % rim});
        }
        draws_.push_back(std::move(draw));
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Draw> draws_;
    bool ready_ = false;
};

}  // namespace compositor
