#pragma once

// Random frames that use every drawing rule of the canvas (clear, fill,
// blended fill, outline, images with flips, source rectangles, tints and
// turns), drawn through any sink with DrawList's recording calls: for tests
// that compare two ways of drawing the same frame byte for byte.
#include "image/Image.h"
#include "render/ImageDrawParams.h"
#include "render/PixelRect.h"
#include "support/ImageDrawReference.h"

#include <cstdint>
#include <random>
#include <vector>

namespace Marrowvane::Testing
{

// Images of a few sizes, among them one smaller than any drawing of it.
struct SceneImages
{
    std::vector<Image> images;

    explicit SceneImages(std::uint32_t seed)
    {
        std::mt19937 random(seed);
        for (const auto& [w, h] : {std::pair{8, 8}, std::pair{32, 32}, std::pair{5, 13}, std::pair{64, 16}})
        {
            images.push_back(Reference::MakeTestImage(w, h, random));
        }
    }
};

// count drawings in and around a width x height surface, the first a clear.
template <typename Sink>
void DrawScene(Sink& sink, const SceneImages& scene, std::int32_t width, std::int32_t height, int count,
               std::mt19937& random)
{
    std::uniform_int_distribution<std::uint32_t> word;
    std::uniform_real_distribution<float> x(-20.0f, static_cast<float>(width) + 10.0f);
    std::uniform_real_distribution<float> y(-20.0f, static_cast<float>(height) + 10.0f);
    std::uniform_real_distribution<float> size(0.0f, 40.0f);
    const auto pick = [&](std::uint32_t n) { return word(random) % n; };
    const auto edge = [&](float value) { return static_cast<std::int32_t>(value); };
    sink.ClearSurface(0xFF000000u | word(random));
    for (int i = 1; i < count; ++i)
    {
        const float left = x(random);
        const float top = y(random);
        const float w = size(random);
        const float h = size(random);
        const PixelRect rect{edge(left), edge(top), edge(left + w), edge(top + h)};
        const Image& image = scene.images[pick(static_cast<std::uint32_t>(scene.images.size()))];
        switch (pick(5))
        {
        case 0: sink.FillRect(rect, 0xFF000000u | word(random)); break;
        case 1: sink.BlendRect(rect, word(random)); break;
        case 2: sink.OutlineRect(rect, 0xFF000000u | word(random)); break;
        case 3: sink.DrawImage(image, left, top, w, h, pick(2) == 0, pick(2) == 0); break;
        default:
        {
            ImageDrawParams params;
            params.x = left;
            params.y = top;
            params.width = w;
            params.height = h;
            if (pick(2) == 0)
            {
                params.source =
                    TexelRect{static_cast<std::int32_t>(pick(8)) - 2, static_cast<std::int32_t>(pick(8)) - 2,
                              static_cast<std::int32_t>(pick(40)), static_cast<std::int32_t>(pick(40))};
            }
            params.flipX = pick(2) == 0;
            params.flipY = pick(2) == 0;
            const float turns[] = {0.0f, 90.0f, 180.0f, 37.5f, -123.25f};
            params.rotation = turns[pick(5)];
            params.pivotX = left + size(random) - 10.0f;
            params.pivotY = top + size(random) - 10.0f;
            params.tint = pick(2) == 0 ? 0xFFFFFFFFu : word(random);
            sink.DrawImage(image, params);
            break;
        }
        }
    }
}

} // namespace Marrowvane::Testing
