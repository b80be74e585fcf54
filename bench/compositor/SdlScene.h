/*
 * Draws a given sprite layout with SDL2's software renderer, so that the same frame can be
 * rendered repeatedly and compared. The constructor builds the surface, the renderer and one
 * texture per sprite, and sets ready_ only once each of them exists; check ready() before render()
 * or toPixelBuffer(), which use the pointers unchecked. setSmoothing() and setTurned() change
 * state that the next render() picks up, and toPixelBuffer() copies out what the last render()
 * left in the surface.
 */
#pragma once

#include <SDL.h>

#include <vector>

#include "compositor/Frame.h"
#include "compositor/SpriteScene.h"
#include "platform/io/PixelBuffer.h"

namespace compositor {

// The busy scene through SDL2's software renderer into an ARGB surface.
class SdlScene {
public:
    explicit SdlScene(const SceneSpec& layout) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_ == nullptr) return;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_ == nullptr) return;
        for (const SpriteSpec& s : layout.sprites) {
            SDL_Texture* texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s.width, s.height);
            // An early return still leaves a constructed object, so the destructor frees the
            // textures stored so far, the renderer and the surface.
            if (texture == nullptr) return;
            // SDL's "blend" mode takes unmultiplied colour.
            SDL_UpdateTexture(texture, nullptr, s.straight.data(), s.width * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(channel(s.alpha * 255)));
            const float w = static_cast<float>(s.scale * s.width);
            const float h = static_cast<float>(s.scale * s.height);
            // The rectangle starts at the top left corner: centre 100, width 64 and scale 0.5 give
            // w = 32 and x = 84.
            const SDL_FRect rect{static_cast<float>(s.centerX) - w / 2, static_cast<float>(s.centerY) - h / 2, w, h};
            sprites_.push_back(
                {texture, rect, s.rotation, s.rotation, s.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE});
        }
        ready_ = true;
    }
    ~SdlScene() {
        // Textures go first because destroying the renderer frees those it still owns, and the
        // surface goes last because the renderer draws into it.
        for (const Sprite& s : sprites_) SDL_DestroyTexture(s.texture);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    SdlScene(const SdlScene&) = delete;
    SdlScene& operator=(const SdlScene&) = delete;

    bool ready() const { return ready_; }

    void setSmoothing(bool smooth) {
        // The hint reaches only textures created later, so the loop sets the mode on the existing
        // ones.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, smooth ? "linear" : "nearest");
        for (const Sprite& s : sprites_) {
            SDL_SetTextureScaleMode(s.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
    }

    void setTurned(bool turned) {
        for (Sprite& s : sprites_) s.angle = turned ? s.rotation : 0;
    }

    void render() {
        SDL_SetRenderDrawColor(renderer_, (kBackground >> 16) & 0xFF, (kBackground >> 8) & 0xFF, kBackground & 0xFF,
                               255);
        SDL_RenderClear(renderer_);
        for (const Sprite& s : sprites_) {
            SDL_RenderCopyExF(renderer_, s.texture, nullptr, &s.rect, s.angle, nullptr, s.flip);
        }
        // Queued commands run here, so the frame is complete when this returns.
        SDL_RenderFlush(renderer_);
    }

    platform::io::PixelBuffer toPixelBuffer() const {
        platform::io::PixelBuffer out(kFrameWidth, kFrameHeight);
        // Rows are stepped by the pitch, which is in bytes and may exceed four times the width.
        for (int y = 0; y < kFrameHeight; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch);
            // The frame is opaque, so its colour is already premultiplied.
            for (int x = 0; x < kFrameWidth; ++x) out.at(x, y) = row[x] | 0xFF000000;
        }
        return out;
    }

private:
    struct Sprite {
        SDL_Texture* texture;
        SDL_FRect rect;
        double rotation;
        double angle;  // the rotation, or 0 while upright
        SDL_RendererFlip flip;
    };

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Sprite> sprites_;
    bool ready_ = false;
};

}  // namespace compositor
