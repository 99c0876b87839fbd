// The frame's drawing step. Cameras draw by depth (lower first), each into its viewport
// after its clear. A camera draws the enabled renderers on active objects whose layer is
// in its culling mask, ordered by render queue, then sorting order, then (transparent
// queues, above 2500) back to front by distance along the view, then creation order.
// Consecutive draws with the same material state and texture share one draw call.
#pragma once

#include "engine/math/matrix4x4.h"
#include "engine/render/render_device.h"

namespace engine {

class Camera;

// World to GL view space: the inverse of the camera's position and rotation (its scale
// does not count), with z negated because GL views look down -z and our world's forward
// is +z.
Matrix4x4 CameraWorldToView(const Camera& camera);
// Orthographic (orthographicSize is half the view's height) or perspective, for a
// viewport of this aspect.
Matrix4x4 CameraProjection(const Camera& camera, float aspect);
// The camera's viewport in pixels of a frame of this size.
PixelRect CameraViewport(const Camera& camera, int frameWidth, int frameHeight);

// Draws every camera's view of the loaded scenes; does nothing on a device that ignores
// draws. Main thread only. What draws over every camera (the screen-space canvases, video)
// joins the engine's render phase as a system, which runs after this with the last
// camera's viewport still set.
void RenderCameras(RenderDevice& device, int frameWidth, int frameHeight);

}  // namespace engine
