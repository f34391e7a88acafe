// Quads of any shape (rotated, sheared: the images of a skeleton) drawn under the interface's
// masks: cut to the mask's rectangle in world space, texture coordinates with them.
#pragma once

#include "engine/base/Math.h"

struct SDL_Texture;

namespace engine {

struct UiMesh;

// Appends the quad (corners in world space, in order around it; texture coordinates v down)
// to the mesh's draw list, clipped by the mesh's mask rectangle when it has one. A quad
// entirely inside is added as it is; one entirely outside adds nothing.
void AddClippedQuad(UiMesh& mesh, SDL_Texture* texture, const Vec2 (&world)[4], const Vec2 (&uv)[4],
                    Color color);

} // namespace engine
