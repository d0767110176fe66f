// The machine's ceiling: a minimal SDL2 + OpenGL 3.3 program drawing 20,000 lit triangles (a screen
// full of spheres) offscreen, with nothing of the game in it. bench_screens runs it beside the game's
// frames so that figures taken on a busy machine can be read as ratios.
//
//   bench_gl_reference [width height [frames [samples]]]
//
// Prints one line: "reference WxH samples=S triangles=T fps=F median_ms=M p99_ms=P".
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gl/Gl.h"

namespace {

// Must equal SPHERES * RINGS * SEGMENTS * 2, here 50 * 10 * 20 * 2 = 20,000: the draw call takes
// its vertex count from this constant, not from the size of the vertex data.
constexpr int TRIANGLES = 20000;
constexpr int SPHERES = 50;  // 400 triangles each
constexpr int RINGS = 10, SEGMENTS = 20;

const char* const VS = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
out vec3 vNormal;
void main() {
  vNormal = aNormal;
  gl_Position = vec4(aPosition, 1.0);
}
)";

// The light comes from above and from the negative z side. A face turned away from it still gets
// 0.25 of the colour, and one facing it squarely gets the full 1.0.
const char* const FS = R"(#version 330 core
in vec3 vNormal;
out vec4 fragColor;
void main() {
  float ndl = max(dot(normalize(vNormal), normalize(vec3(0.3, 0.8, -0.5))), 0.0);
  fragColor = vec4(vec3(0.9, 0.4, 0.3) * (0.25 + 0.75 * ndl), 1.0);
}
)";

GLuint Program() {
  auto compile = [](GLenum kind, const char* text) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
  };
  const GLuint p = glCreateProgram();
  glAttachShader(p, compile(GL_VERTEX_SHADER, VS));
  glAttachShader(p, compile(GL_FRAGMENT_SHADER, FS));
  // Locations take effect at link time, so both are bound before glLinkProgram. They have to match
  // the 0 and 1 given to glVertexAttribPointer in main.
  glBindAttribLocation(p, 0, "aPosition");
  glBindAttribLocation(p, 1, "aNormal");
  glLinkProgram(p);
  return p;
}

// Spheres on a 5 x 10 grid covering the screen in clip space; 6 floats a vertex (position, normal).
std::vector<float> Spheres(float aspect) {
  std::vector<float> data;
  // Scaling y by width / height keeps the spheres round in pixels: at 540 x 960 a radius of 0.2 is
  // 54 pixels both ways. Depth stays within 0.4 to 0.6, inside the clip range. The normal's z is
  // forced negative, towards the light, so the near and far halves are shaded alike.
  auto vertex = [&](float cx, float cy, float r, float theta, float phi) {
    const float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
    data.insert(data.end(), {cx + nx * r, cy + ny * r * aspect, 0.5f + nz * 0.1f, nx, ny, -std::abs(nz)});
  };
  for (int s = 0; s < SPHERES; ++s) {
    // Column s % 5, row s / 5: sphere 0 sits at (-0.8, -0.9) and sphere 49 at (0.8, 0.9).
    const float cx = -0.8f + 0.4f * static_cast<float>(s % 5), cy = -0.9f + 0.2f * static_cast<float>(s / 5);
    const float r = 0.2f;
    for (int ring = 0; ring < RINGS; ++ring)
      for (int seg = 0; seg < SEGMENTS; ++seg) {
        const float t0 = 3.14159265f * ring / RINGS, t1 = 3.14159265f * (ring + 1) / RINGS;
        const float p0 = 6.2831853f * seg / SEGMENTS, p1 = 6.2831853f * (seg + 1) / SEGMENTS;
        // Two triangles per patch. At the poles one of them collapses to no area, but it still
        // counts towards the 400 per sphere.
        vertex(cx, cy, r, t0, p0), vertex(cx, cy, r, t1, p0), vertex(cx, cy, r, t1, p1);
        vertex(cx, cy, r, t0, p0), vertex(cx, cy, r, t1, p1), vertex(cx, cy, r, t0, p1);
      }
  }
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  // Width and height are taken only as a pair; a single argument leaves both at 540 x 960.
  const int width = argc > 2 ? std::atoi(argv[1]) : 540;
  const int height = argc > 2 ? std::atoi(argv[2]) : 960;
  const int frames = argc > 3 ? std::atoi(argv[3]) : 200;
  const int samples = argc > 4 ? std::atoi(argv[4]) : 0;
  // The hint has to precede SDL_Init, which picks the video driver; the attributes below have to
  // precede the window and its context.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  SDL_Window* window = SDL_CreateWindow("reference", 0, 0, width, height, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bench_gl_reference: %s\n", SDL_GetError());
    return 1;
  }
  // No waiting for vertical sync, which would otherwise cap the frame rate at the display's
  // refresh.
  SDL_GL_SetSwapInterval(0);

  const std::vector<float> data = Spheres(static_cast<float>(width) / static_cast<float>(height));
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  // Position and normal are interleaved: a stride of 24 bytes, with the normal starting 12 bytes
  // in.
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glUseProgram(Program());
  glEnable(GL_DEPTH_TEST);
  glViewport(0, 0, width, height);

  // Each frame waits for the one before it, as the game's frames do, so the driver never runs ahead.
  std::vector<double> times;
  GLsync previous = nullptr;
  // The first 10 frames are drawn but not timed, which keeps start-up costs out of the figures.
  for (int f = 0; f < frames + 10; ++f) {
    const auto start = std::chrono::steady_clock::now();
    glClearColor(0.2f, 0.25f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, TRIANGLES * 3);
    if (previous) {
      // Waits for the previous frame's fence after issuing this frame's draw, so that wait is part
      // of the measured time. The timeout is in nanoseconds, one second here.
      glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
      glDeleteSync(previous);
    }
    previous = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    SDL_GL_SwapWindow(window);
    if (f >= 10)
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  glFinish();
  double total = 0.0;
  for (double t : times) total += t;
  std::sort(times.begin(), times.end());
  // With 200 sorted times the median is entry 100 and the 99th percentile entry 198.
  const double median = times[times.size() / 2];
  const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  // The fps figure is the mean rate over the timed frames: 200 frames totalling 400 ms give 500.
  std::printf("reference %dx%d samples=%d triangles=%d fps=%.1f median_ms=%.2f p99_ms=%.2f\n", width, height, samples,
              TRIANGLES, 1000.0 * static_cast<double>(times.size()) / total, median, p99);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
