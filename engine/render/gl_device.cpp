#include "engine/render/gl_device.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/system_allocations.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// The vertex layouts of the library shaders (see shader.cpp for the locations). Programs
// that read neither the second uv set nor normals get the short one: the software rasterizer
// fetches and the bus carries every byte of every vertex.
struct GlVertex {
  float position[3];
  uint8_t color[4];
  float uv[2];
};
struct GlVertexUv2 {
  GlVertex base;
  float uv2[2];
  float normal[3];
};

// A buffer that draws stream through: each draw writes behind the previous one, mapped
// without synchronisation (nothing drawn from this storage is overwritten), and once the
// storage is full it is orphaned, so the driver never copies or waits for a draw in
// flight the way replacing the whole storage on each draw makes it.
struct StreamBuffer {
  static constexpr size_t kMinimumCapacity = size_t{4} << 20;
  GLenum target = GL_ARRAY_BUFFER;
  GLuint name = 0;
  size_t capacity = 0, used = 0;

  // Maps `bytes` at an offset that is a multiple of `align`; the buffer must be bound.
  void* Map(size_t bytes, size_t align, size_t& offset) {
    size_t start = (used + align - 1) / align * align;
    if (start + bytes > capacity) {
      if (bytes > capacity) capacity = std::max(kMinimumCapacity, bytes * 2);
      glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
      start = 0;
    }
    offset = start;
    used = start + bytes;
    return glMapBufferRange(
        target, static_cast<GLintptr>(start), static_cast<GLsizeiptr>(bytes),
        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  }
};

template <class Vertex>
void FillVertices(Vertex* out, const DrawCommand& c) {
  size_t n = c.positions.size();
  size_t colors = c.colors.size(), uv = c.uv.size();
  for (size_t i = 0; i < n; ++i) {
    GlVertex& v = reinterpret_cast<GlVertex&>(out[i]);
    v.position[0] = c.positions[i].x;
    v.position[1] = c.positions[i].y;
    v.position[2] = c.positions[i].z;
    Color32 col = i < colors ? c.colors[i] : Color32(255, 255, 255, 255);
    v.color[0] = col.r;
    v.color[1] = col.g;
    v.color[2] = col.b;
    v.color[3] = col.a;
    Vector2 t = i < uv ? c.uv[i] : Vector2::zero();
    v.uv[0] = t.x;
    v.uv[1] = t.y;
  }
  if constexpr (std::is_same_v<Vertex, GlVertexUv2>) {
    size_t uv2 = c.uv2.size();
    for (size_t i = 0; i < n; ++i) {
      Vector2 t = i < uv2 ? c.uv2[i] : Vector2::zero();
      out[i].uv2[0] = t.x;
      out[i].uv2[1] = t.y;
    }
    size_t normals = c.normals.size();
    for (size_t i = 0; i < n; ++i) {
      Vector3 normal = i < normals ? c.normals[i] : RenderGeometry::kDefaultNormal;
      out[i].normal[0] = normal.x;
      out[i].normal[1] = normal.y;
      out[i].normal[2] = normal.z;
    }
  }
}

class GlResources final : public TextureReleaser {
 public:
  void ReleaseTexture(uint32_t handle) override {
    GLuint name = handle;
    glDeleteTextures(1, &name);
  }
};

struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> uniforms;
  // Samplers besides _MainTex; those a material leaves unset read the white texture.
  std::vector<std::string> samplers;
  // The uniforms every draw sets, looked up once, and the values they hold (set only when
  // a draw brings other values).
  GLint viewProjection = -1, mainTexST = -1, color = -1;
  // Programs that read uv2 or normals take the long vertex.
  bool longVertex = true;
  bool uniformsKnown = false;
  float viewProjectionValue[16] = {}, mainTexSTValue[4] = {}, colorValue[4] = {};
  // Only the lit shaders have these.
  GLint lightDirection = -1, lightColor = -1, ambient = -1;

  GLint Location(const std::string& name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint location = glGetUniformLocation(id, name.c_str());
    uniforms.emplace(name, location);
    return location;
  }
};

GLuint CompileStage(GLenum stage, const std::string& source, const std::string& shaderName) {
  GLuint id = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(id, 1, &text, nullptr);
  glCompileShader(id);
  GLint ok = GL_FALSE;
  glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return id;
  char info[1024] = {};
  glGetShaderInfoLog(id, sizeof info, nullptr, info);
  Log::Error("The shader " + shaderName + " does not compile: " + info);
  glDeleteShader(id);
  return 0;
}

GLuint LinkProgram(const Shader& shader) {
  GLuint vertex = CompileStage(GL_VERTEX_SHADER, shader.vertexSource(), shader.name());
  GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, shader.fragmentSource(), shader.name());
  GLuint id = 0;
  if (vertex && fragment) {
    id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      char info[1024] = {};
      glGetProgramInfoLog(id, sizeof info, nullptr, info);
      Log::Error("The shader " + shader.name() + " does not link: " + info);
      glDeleteProgram(id);
      id = 0;
    }
  }
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  return id;
}

std::vector<std::string> OtherSamplers(GLuint program) {
  std::vector<std::string> names;
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    if (type == GL_SAMPLER_2D && std::strcmp(name, Material::kMainTex) != 0)
      names.emplace_back(name);
  }
  return names;
}

GLenum GlComparison(CompareFunction f) {
  switch (f) {
    case CompareFunction::Never:
      return GL_NEVER;
    case CompareFunction::Less:
      return GL_LESS;
    case CompareFunction::Equal:
      return GL_EQUAL;
    case CompareFunction::LessEqual:
      return GL_LEQUAL;
    case CompareFunction::Greater:
      return GL_GREATER;
    case CompareFunction::NotEqual:
      return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual:
      return GL_GEQUAL;
    case CompareFunction::Disabled:
    case CompareFunction::Always:
      return GL_ALWAYS;
  }
  return GL_ALWAYS;
}

GLenum GlStencilOp(StencilOp op) {
  switch (op) {
    case StencilOp::Keep:
      return GL_KEEP;
    case StencilOp::Zero:
      return GL_ZERO;
    case StencilOp::Replace:
      return GL_REPLACE;
    case StencilOp::IncrementSaturate:
      return GL_INCR;
    case StencilOp::DecrementSaturate:
      return GL_DECR;
    case StencilOp::Invert:
      return GL_INVERT;
    case StencilOp::IncrementWrap:
      return GL_INCR_WRAP;
    case StencilOp::DecrementWrap:
      return GL_DECR_WRAP;
  }
  return GL_KEEP;
}

void ApplyStencil(const StencilState& s) {
  if (!s.enabled) {
    glDisable(GL_STENCIL_TEST);
    return;
  }
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GlComparison(s.comparison), s.reference, s.readMask);
  glStencilOp(GL_KEEP, GL_KEEP, GlStencilOp(s.pass));
  glStencilMask(s.writeMask);
}

}  // namespace

struct GlDevice::Impl {
  SDL_Window* window = nullptr;
  bool ownsWindow = false;  // the hidden window of a headless device
  bool startedVideo = false;
  SDL_GLContext context = nullptr;

  // Two framebuffers share the colour buffer: one with the depth-stencil buffer, one
  // without it. Draws that neither test, write nor stencil go to the colour-only one, so
  // the software rasterizer loads and stores no depth tiles for them, and a view of
  // sprites alone never touches the depth buffer, not even to clear it.
  GLuint framebuffer = 0, colorOnlyFramebuffer = 0, colorBuffer = 0, depthBuffer = 0;
  bool depthAttached = true;  // which of the two is bound
  PixelRect scissor;
  // A depth-stencil clear asked for (in this scissor rectangle) and not done yet: it is done
  // when a draw first needs the depth buffer, which nothing reads until then.
  std::optional<PixelRect> pendingDepthClear;
  int width = 0, height = 0;
  GLuint vertexArray = 0, whiteTexture = 0;
  StreamBuffer vertexStream{GL_ARRAY_BUFFER}, indexStream{GL_ELEMENT_ARRAY_BUFFER};
  std::shared_ptr<GlResources> resources = std::make_shared<GlResources>();
  // Library shaders live as long as the process, so their addresses are stable keys.
  std::map<const Shader*, Program> programs;
  int drawCalls = 0, drawCallsThisFrame = 0;
  // Whether a draw wrote depth since the depth buffer was last cleared (or may have: a new
  // frame keeps the old contents). Until one does, every depth test passes (a cleared
  // buffer holds the far plane and LEQUAL lets the far plane through), so it is skipped:
  // the software rasterizer pays for it per fragment.
  bool depthWritten = true;
  // The fixed-function state the last draw left, so a run of alike draws sets it once.
  // Clear changes the depth and stencil write masks and so forgets both.
  GLuint currentProgram = 0;
  std::optional<BlendMode> currentBlend;
  std::optional<bool> currentDepthTest;
  std::optional<StencilState> currentStencil;

  ~Impl() {
    ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;
    if (context) {
      SDL_GL_MakeCurrent(window, context);
      programs.clear();
      // Textures still alive see the owner expire and never delete into a dead context.
      resources.reset();
      GLuint buffers[] = {vertexStream.name, indexStream.name};
      glDeleteBuffers(2, buffers);
      glDeleteVertexArrays(1, &vertexArray);
      glDeleteTextures(1, &whiteTexture);
      GLuint framebuffers[] = {framebuffer, colorOnlyFramebuffer};
      glDeleteFramebuffers(2, framebuffers);
      GLuint renderbuffers[] = {colorBuffer, depthBuffer};
      glDeleteRenderbuffers(2, renderbuffers);
      SDL_GL_DeleteContext(context);
    }
    if (ownsWindow && window) SDL_DestroyWindow(window);
    if (startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Start() {
    context = SDL_GL_CreateContext(window);
    if (!context) {
      Log::Error(std::string("Could not create an OpenGL ES 3.0 context: ") + SDL_GetError());
      return false;
    }
    SDL_GL_MakeCurrent(window, context);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
      Log::Error(std::string("The GL context is not OpenGL ES 3: ") +
                 (version ? version : "no version"));
      return false;
    }
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexStream.name);
    glGenBuffers(1, &indexStream.name);
    glBindBuffer(GL_ARRAY_BUFFER, vertexStream.name);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexStream.name);
    for (GLuint location = 0; location < 3; ++location) glEnableVertexAttribArray(location);

    // Bound wherever a material has no texture, so untextured draws show their colour.
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGenFramebuffers(1, &framebuffer);
    glGenFramebuffers(1, &colorOnlyFramebuffer);
    glGenRenderbuffers(1, &colorBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glDisable(GL_CULL_FACE);
    return true;
  }

  bool EnsureTarget(int w, int h) {
    if (w == width && h == height) return true;
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    depthWritten = true;  // new storage holds anything
    pendingDepthClear.reset();
    glBindFramebuffer(GL_FRAMEBUFFER, colorOnlyFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    depthAttached = true;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthBuffer);
    if (!complete || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("The GL frame buffer of " + std::to_string(w) + "x" + std::to_string(h) +
                 " is incomplete");
      width = height = 0;
      return false;
    }
    width = w;
    height = h;
    return true;
  }

  GLuint BoundFramebuffer() const { return depthAttached ? framebuffer : colorOnlyFramebuffer; }

  // Binds the framebuffer with or without the depth-stencil buffer; with it, any depth
  // clear still owed is done first.
  void UseDepth(bool depth) {
    if (depth != depthAttached) {
      depthAttached = depth;
      glBindFramebuffer(GL_FRAMEBUFFER, BoundFramebuffer());
    }
    if (depth && pendingDepthClear) {
      const PixelRect& r = *pendingDepthClear;
      glScissor(r.x, r.y, r.width, r.height);
      glDepthMask(GL_TRUE);
      glStencilMask(0xff);
      glClearDepthf(1.0f);
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
      pendingDepthClear.reset();
      // The write masks changed.
      currentBlend.reset();
      currentStencil.reset();
    }
  }

  Program* ProgramFor(const Shader& shader) {
    auto it = programs.find(&shader);
    if (it == programs.end()) {
      // A failed program stays in the map with id 0, so its error is logged once.
      it = programs.emplace(&shader, Program{LinkProgram(shader), {}, {}}).first;
      Program& p = it->second;
      if (p.id) {
        glUseProgram(p.id);
        glUniform1i(p.Location(Material::kMainTex), 0);
        p.samplers = OtherSamplers(p.id);
        p.viewProjection = p.Location("u_viewProjection");
        p.mainTexST = p.Location("_MainTex_ST");
        p.color = p.Location(Material::kColor);
        p.longVertex =
            glGetAttribLocation(p.id, "a_uv2") >= 0 || glGetAttribLocation(p.id, "a_normal") >= 0;

        p.lightDirection = p.Location("u_lightDirection");
        p.lightColor = p.Location("u_lightColor");
        p.ambient = p.Location("u_ambient");
      }
    }
    return it->second.id ? &it->second : nullptr;
  }

  // Points the attributes at vertices written at `offset` of the vertex stream.
  void PointAttributes(size_t offset, bool longVertex) {
    GLsizei stride = longVertex ? sizeof(GlVertexUv2) : sizeof(GlVertex);
    auto at = [offset](size_t field) { return reinterpret_cast<const void*>(offset + field); };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlVertex, position)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(GlVertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlVertex, uv)));
    if (longVertex) {
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlVertexUv2, uv2)));
      glEnableVertexAttribArray(4);
      glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlVertexUv2, normal)));
    } else {
      glDisableVertexAttribArray(3);
      glDisableVertexAttribArray(4);
    }
  }

  void BindTexture(const Texture* texture, int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    if (!texture || texture->width() == 0 || texture->height() == 0) {
      glBindTexture(GL_TEXTURE_2D, whiteTexture);
      return;
    }
    GLuint handle = texture->NativeHandle(resources.get());
    bool fresh = handle == 0;
    if (fresh) glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    if (fresh || texture->nativeVersion() != texture->version()) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texture->image().data());
      GLint filter = texture->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
      GLint wrap = texture->wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      texture->SetNative(handle, resources, texture->version());
    }
  }
};

GlDevice::GlDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlDevice::~GlDevice() = default;

namespace {
void RequestEs3() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}
}  // namespace

std::unique_ptr<GlDevice> GlDevice::CreateOffscreen(int width, int height) {
  ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;
  auto impl = std::make_unique<Impl>();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // The driver is chosen when video starts. Override: a headless device is offscreen
    // whatever SDL_VIDEODRIVER says; the hint is reset afterwards so that a window opened
    // later in the process still gets the desktop's driver.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    int failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (failed != 0) {
      Log::Error(std::string("Could not start the offscreen video driver: ") + SDL_GetError());
      return nullptr;
    }
  } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
    return nullptr;
  }
  impl->startedVideo = true;
  RequestEs3();
  impl->window = SDL_CreateWindow("offscreen", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!impl->window) {
    Log::Error(std::string("Could not create the offscreen GL surface: ") + SDL_GetError());
    return nullptr;
  }
  impl->ownsWindow = true;
  if (!impl->Start() || !impl->EnsureTarget(std::max(1, width), std::max(1, height)))
    return nullptr;
  return std::unique_ptr<GlDevice>(new GlDevice(std::move(impl)));
}

std::unique_ptr<GlDevice> GlDevice::CreateForWindow(void* sdlWindow) {
  if (!sdlWindow) {
    Log::Error("Could not start the GL device: no window");
    return nullptr;
  }
  ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;
  auto impl = std::make_unique<Impl>();
  impl->window = static_cast<SDL_Window*>(sdlWindow);
  RequestEs3();
  if (!impl->Start()) return nullptr;
  return std::unique_ptr<GlDevice>(new GlDevice(std::move(impl)));
}

void GlDevice::BeginFrame(int width, int height) {
  ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;
  Impl& d = *impl_;
  SDL_GL_MakeCurrent(d.window, d.context);
  d.drawCallsThisFrame = 0;
  d.EnsureTarget(std::max(1, width), std::max(1, height));
  glBindFramebuffer(GL_FRAMEBUFFER, d.BoundFramebuffer());
  glEnable(GL_SCISSOR_TEST);
  SetViewport({0, 0, d.width, d.height});
}

void GlDevice::EndFrame() {
  ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;
  Impl& d = *impl_;
  d.drawCalls = d.drawCallsThisFrame;
  if (d.ownsWindow) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(d.window, &w, &h);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, d.width, d.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  SDL_GL_SwapWindow(d.window);
  glBindFramebuffer(GL_FRAMEBUFFER, d.BoundFramebuffer());
}

void GlDevice::SetViewport(const PixelRect& v) {
  ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;
  glViewport(v.x, v.y, v.width, v.height);
  glScissor(v.x, v.y, v.width, v.height);
  impl_->scissor = v;
}

void GlDevice::Clear(bool color, bool depth, const Color& background) {
  ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;
  GLbitfield mask = 0;
  if (color) {
    glClearColor(background.r, background.g, background.b, background.a);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    Impl& d = *impl_;
    // Owed until a draw needs the depth buffer; an owed clear of another rectangle is
    // done first.
    if (d.pendingDepthClear && *d.pendingDepthClear != d.scissor) {
      bool attached = d.depthAttached;
      d.UseDepth(true);
      d.UseDepth(attached);
    }
    d.pendingDepthClear = d.scissor;
    d.depthWritten = false;
  }
  if (mask) glClear(mask);
}

void GlDevice::Draw(const DrawCommand& c) {
  ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;
  Impl& d = *impl_;
  if (!c.material || !c.material->shader || c.indices.empty() || c.positions.empty()) return;
  const Material& m = *c.material;
  Program* program = d.ProgramFor(*m.shader);
  if (!program) return;
  if (d.currentProgram != program->id) {
    glUseProgram(program->id);
    d.currentProgram = program->id;
  }

  BlendMode blend = m.shader->blend();
  const StencilState& stencil = m.stencil.enabled ? m.stencil : m.shader->stencil();
  // Before the state below: an owed depth clear sets the write masks.
  d.UseDepth(d.depthWritten || blend == BlendMode::Opaque || stencil.enabled);
  if (d.currentBlend != blend) {
    switch (blend) {
      case BlendMode::Opaque:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
      case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
      case BlendMode::Premultiplied:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
    }
    d.currentBlend = blend;
  }
  if (blend == BlendMode::Opaque) d.depthWritten = true;
  if (d.currentDepthTest != d.depthWritten) {
    if (d.depthWritten) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    d.currentDepthTest = d.depthWritten;
  }
  if (d.currentStencil != stencil) {
    ApplyStencil(stencil);
    d.currentStencil = stencil;
  }

  size_t n = c.positions.size();
  glBindVertexArray(d.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, d.vertexStream.name);
  size_t vertexOffset = 0;
  size_t stride = program->longVertex ? sizeof(GlVertexUv2) : sizeof(GlVertex);
  void* vertices = d.vertexStream.Map(n * stride, stride, vertexOffset);
  if (!vertices) return;
  if (program->longVertex)
    FillVertices(static_cast<GlVertexUv2*>(vertices), c);
  else
    FillVertices(static_cast<GlVertex*>(vertices), c);
  glUnmapBuffer(GL_ARRAY_BUFFER);
  d.PointAttributes(vertexOffset, program->longVertex);

  // Short indices where the vertices allow: half the index bytes to write and fetch.
  bool shortIndices = n <= 65536;
  size_t indexSize = shortIndices ? sizeof(uint16_t) : sizeof(uint32_t);
  size_t indexOffset = 0;
  void* indices = d.indexStream.Map(c.indices.size() * indexSize, indexSize, indexOffset);
  if (!indices) return;
  if (shortIndices) {
    auto* out = static_cast<uint16_t*>(indices);
    for (size_t i = 0; i < c.indices.size(); ++i) out[i] = static_cast<uint16_t>(c.indices[i]);
  } else {
    std::memcpy(indices, c.indices.data(), c.indices.size() * sizeof(uint32_t));
  }
  glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);

  // Each program keeps its uniforms, so values are compared with what that program holds.
  auto changed = [program](float* kept, const float* value, size_t count) {
    if (program->uniformsKnown && std::memcmp(kept, value, count * sizeof(float)) == 0)
      return false;
    std::memcpy(kept, value, count * sizeof(float));
    return true;
  };
  if (changed(program->viewProjectionValue, c.viewProjection.m, 16))
    glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, c.viewProjection.m);
  const float st[4] = {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                       m.mainTextureOffset.y};
  if (changed(program->mainTexSTValue, st, 4)) glUniform4fv(program->mainTexST, 1, st);
  Color tint = m.color();
  const float tintValue[4] = {tint.r, tint.g, tint.b, tint.a};
  if (changed(program->colorValue, tintValue, 4)) glUniform4fv(program->color, 1, tintValue);
  program->uniformsKnown = true;
  if (program->lightDirection >= 0) {
    const SceneLighting& l = c.lighting;
    glUniform3f(program->lightDirection, l.direction.x, l.direction.y, l.direction.z);
    glUniform3f(program->lightColor, l.color.r, l.color.g, l.color.b);
    glUniform3f(program->ambient, l.ambient.r, l.ambient.g, l.ambient.b);
  }
  d.BindTexture(c.texture ? c.texture : m.mainTexture().get(), 0);
  int unit = 1;
  for (const auto& [name, value] : m.properties()) {
    if (name == Material::kMainTex || name == Material::kColor) continue;
    GLint location = program->Location(name);
    if (location < 0) continue;
    // A property that sets one of the kept uniforms makes the kept value stale.
    if (location == program->viewProjection || location == program->mainTexST)
      program->uniformsKnown = false;
    if (const Color* v = std::get_if<Color>(&value))
      glUniform4f(location, v->r, v->g, v->b, v->a);
    else if (const float* f = std::get_if<float>(&value))
      glUniform1f(location, *f);
    else if (const int* i = std::get_if<int>(&value))
      glUniform1i(location, *i);
    else if (const Vector4* v4 = std::get_if<Vector4>(&value))
      glUniform4f(location, v4->x, v4->y, v4->z, v4->w);
    else if (auto* t = std::get_if<std::shared_ptr<Texture>>(&value)) {
      d.BindTexture(t->get(), unit);
      glUniform1i(location, unit++);
    }
  }
  for (const std::string& sampler : program->samplers) {
    auto set = m.properties().find(sampler);
    if (set != m.properties().end() &&
        std::holds_alternative<std::shared_ptr<Texture>>(set->second))
      continue;
    d.BindTexture(nullptr, unit);
    glUniform1i(program->Location(sampler), unit++);
  }
  glActiveTexture(GL_TEXTURE0);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indices.size()),
                 shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(indexOffset));
  ++d.drawCallsThisFrame;
}

std::optional<Image> GlDevice::ReadPixels() {
  ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;
  Impl& d = *impl_;
  if (d.width <= 0 || d.height <= 0) return std::nullopt;
  SDL_GL_MakeCurrent(d.window, d.context);
  Image image(d.width, d.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.framebuffer);
  // GL reads bottom row first: exactly the engine's row order.
  glReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  glBindFramebuffer(GL_FRAMEBUFFER, d.BoundFramebuffer());
  return image;
}

int GlDevice::drawCalls() const {
  return impl_->drawCalls;
}

}  // namespace engine
