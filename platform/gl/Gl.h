#pragma once
#ifdef __EMSCRIPTEN__
// The browser's WebGL2, seen as OpenGL ES 3.0. It has no single draw-buffer call, and a wait on the
// CPU for the GPU is not allowed there (the browser paces the frames): it only asks.
#include <GLES3/gl3.h>
inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }
#define glClientWaitSync(sync, flags, timeout) glClientWaitSync(sync, flags, 0)
#else
// OpenGL 3.3 core entry points, linked from the system's libGL.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif
