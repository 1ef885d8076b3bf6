// The floor of the tank frame: the draw list one frame of the tank made on the device (recorded by
// the device's bench mode, written by tank_frame_bench), replayed on bare GL in a window of the
// same kind, with none of the game or the device around it. Each draw goes to the same target,
// with the same blending, depth and alpha tests and texturing, and rasterises the same triangles
// at the same depths (as GL made them of the draw's vertices, after clipping and culling: the
// fish's skinned on-screen triangles, already in place), as many vertices as the draw sent (the
// rest degenerate); a draw that read its vertices from a GL buffer reads them from one here too,
// the others from memory. Each clear clears the same rectangle. What the tank frame costs above
// this is the game's and the device's own (and the vertex programs' transforms).
//
// Usage: tank_floor <record file> [seconds (2)]
// Prints: "tank_floor: <ms> ms per frame, CPU <ms> ms (main thread <ms>), <n> draws, <n> clears, <n> triangles,
// <n> pixels drawn (the frame's <n>)"
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <tuple>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace
{
struct Record
{
    int isClear = 0, toBackBuffer = 1;
    unsigned width = 0, height = 0, mode = 0, count = 0;
    int blend = 0, depthTest = 0, depthWrite = 0, alphaTest = 0, textured = 0, program = 0;
    unsigned srcBlend = 0, destBlend = 0, clearFlags = 0;
    unsigned long long pixels = 0;
    int fromBuffer = 0, skinned = 0, clearX = 0, clearY = 0, clearWidth = 0, clearHeight = 0;
    std::vector<float> triangles; // window x, y, z a vertex
};

GLenum BlendFactor(unsigned d3d)
{
    switch (d3d)
    {
    case 1: return GL_ZERO;
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

double Seconds(const rusage& u)
{
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ProcessCpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return Seconds(u);
}

double ThreadCpu()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return Seconds(u);
}

const char* VS = "#version 120\nvoid main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_FrontColor = gl_Color; "
                 "gl_Position = ftransform(); }\n";
const char* PS = "#version 120\nuniform sampler2D t;\nvoid main() { gl_FragColor = texture2D(t, gl_TexCoord[0].xy) * "
                 "gl_Color; }\n";

// The skinned draws' program does a fish's work: each vertex skinned by four bones (position and
// normal; the bones here leave it in place, as the triangles come already placed), its eye-space
// place and fog, each pixel lit by the first light, fogged and textured.
const char* SKINNING_VS = R"(#version 120
uniform vec4 bones[6];
attribute vec4 blendWeights;
attribute vec4 blendIndices;
varying vec2 uv;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying float fogFactor;
varying float centreLight;
void main()
{
    vec4 position = vec4(gl_Vertex.xyz, 1.0);
    vec3 skinned = vec3(0.0);
    vec3 normal = vec3(0.0);
    for (int i = 0; i < 4; ++i)
    {
        int bone = int(blendIndices[i] + 0.5);
        skinned += blendWeights[i] * vec3(dot(position, bones[bone * 3]), dot(position, bones[bone * 3 + 1]),
                                          dot(position, bones[bone * 3 + 2]));
        normal += blendWeights[i] * vec3(dot(gl_Normal, bones[bone * 3].xyz), dot(gl_Normal, bones[bone * 3 + 1].xyz),
                                         dot(gl_Normal, bones[bone * 3 + 2].xyz));
    }
    eyeNormal = gl_NormalMatrix * normal;
    eyePosition = (gl_ModelViewMatrix * vec4(skinned, 1.0)).xyz;
    fogFactor = clamp((1000.0 - length(eyePosition)) / 1000.0, 0.0, 1.0);
    centreLight = 1.0 + 0.12 * (1.0 - clamp(distance(skinned.xy, vec2(0.0)) / 700.0, 0.0, 1.0));
    uv = gl_MultiTexCoord0.xy;
    gl_FrontColor = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix * vec4(skinned, 1.0);
}
)";
const char* SKINNING_PS = R"(#version 120
uniform sampler2D t;
varying vec2 uv;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying float fogFactor;
varying float centreLight;
void main()
{
    vec4 light = gl_LightSource[0].position;
    vec3 toLight = light.w == 0.0 ? normalize(light.xyz) : normalize(light.xyz - eyePosition);
    float lambert = max(dot(normalize(eyeNormal), toLight), 0.0);
    vec4 base = texture2D(t, uv);
    vec3 lit = gl_FrontLightModelProduct.sceneColor.rgb + gl_FrontLightProduct[0].diffuse.rgb * lambert;
    vec3 colour = clamp(base.rgb * clamp(lit, 0.0, 1.0) * centreLight, 0.0, 1.0);
    gl_FragColor = vec4(mix(gl_Fog.color.rgb, colour, fogFactor), base.a * gl_FrontMaterial.diffuse.a);
}
)";
const GLuint BLEND_WEIGHTS = 6, BLEND_INDICES = 7;

GLuint Program(const char* vsSource, const char* psSource)
{
    GLuint vs = glCreateShader(GL_VERTEX_SHADER), ps = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vs, 1, &vsSource, nullptr);
    glShaderSource(ps, 1, &psSource, nullptr);
    glCompileShader(vs);
    glCompileShader(ps);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, ps);
    glBindAttribLocation(p, BLEND_WEIGHTS, "blendWeights");
    glBindAttribLocation(p, BLEND_INDICES, "blendIndices");
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok)
        std::fprintf(stderr, "tank_floor: a program did not link\n");
    return p;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: tank_floor <record file> [seconds]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 2.0;
    // The driver's large blocks of each frame stay with the process, as in the game's (whose heap
    // holds live data above them): freed at the top of the heap, they would go back to the system
    // and fault in again the next frame.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    std::vector<Record> records;
    if (FILE* file = std::fopen(argv[1], "r"))
    {
        Record r;
        size_t floats = 0;
        while (std::fscanf(file, "%d %d %u %u %u %u %d %d %d %d %d %d %u %u %u %llu %d %d %d %d %d %d %zu", &r.isClear,
                           &r.toBackBuffer, &r.width, &r.height, &r.mode, &r.count, &r.blend, &r.depthTest,
                           &r.depthWrite, &r.alphaTest, &r.textured, &r.program, &r.srcBlend, &r.destBlend,
                           &r.clearFlags, &r.pixels, &r.fromBuffer, &r.skinned, &r.clearX, &r.clearY,
                           &r.clearWidth, &r.clearHeight, &floats) == 23)
        {
            r.triangles.resize(floats);
            for (float& f : r.triangles)
                if (std::fscanf(file, "%f", &f) != 1)
                    f = 0.0f;
            records.push_back(r);
        }
        std::fclose(file);
    }
    if (records.empty())
    {
        std::fprintf(stderr, "tank_floor: no records in %s\n", argv[1]);
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "tank_floor: %s\n", SDL_GetError());
        return 1;
    }
    // The game's kind of window: alpha, depth, double-buffered, 1024 x 768.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const int W = 1024, H = 768;
    SDL_Window* window = SDL_CreateWindow("tank_floor", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
    {
        std::fprintf(stderr, "tank_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    // A 64 x 64 picture with soft alpha for the textured draws.
    std::vector<unsigned char> pixels(64 * 64 * 4);
    for (int i = 0; i < 64 * 64; ++i)
    {
        pixels[size_t(i) * 4] = (unsigned char)(i * 7);
        pixels[size_t(i) * 4 + 1] = (unsigned char)(i * 3);
        pixels[size_t(i) * 4 + 2] = (unsigned char)(i);
        pixels[size_t(i) * 4 + 3] = (unsigned char)(128 + (i & 127));
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const GLuint program = Program(VS, PS);
    const GLuint skinning = Program(SKINNING_VS, SKINNING_PS);
    {
        // Two bones that leave a vertex where it is.
        const float identity[6][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        glUseProgram(skinning);
        glUniform4fv(glGetUniformLocation(skinning, "bones"), 6, &identity[0][0]);
        glUseProgram(0);
    }

    // One framebuffer (colour texture and 16-bit depth) for each size of target the frame used.
    std::map<std::pair<unsigned, unsigned>, GLuint> targets;
    for (const Record& r : records)
        if (!r.toBackBuffer && !targets.count({r.width, r.height}))
        {
            GLuint fbo = 0, colour = 0, depth = 0;
            glGenFramebuffers(1, &fbo);
            glGenTextures(1, &colour);
            glBindTexture(GL_TEXTURE_2D, colour);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(r.width), GLsizei(r.height), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(r.width), GLsizei(r.height));
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            targets[{r.width, r.height}] = fbo;
        }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Each draw's vertices: its triangles' corners from window coordinates to the target's clip
    // space (z 0..1 to -1..1), with a normal, a texel a pixel, and a skinned mesh's four weights and
    // bone indices (as many bytes a vertex as a fish's), each corner once (triangles that share one share
    // its index, as a mesh's do), and its indices, then degenerate ones up to its count; in buffers
    // of its own when the draw read a buffer.
    std::vector<std::vector<float>> geometry(records.size());
    std::vector<std::vector<GLuint>> indices(records.size());
    std::vector<GLuint> buffers(records.size(), 0), indexBuffers(records.size(), 0);
    for (size_t i = 0; i < records.size(); ++i)
    {
        const Record& r = records[i];
        if (r.isClear)
            continue;
        const float w = float(r.toBackBuffer ? W : r.width), h = float(r.toBackBuffer ? H : r.height);
        std::vector<float>& v = geometry[i];
        std::vector<GLuint>& e = indices[i];
        std::map<std::tuple<float, float, float>, GLuint> corners;
        const size_t stride = 13;
        for (size_t k = 0; k + 2 < r.triangles.size(); k += 3)
        {
            const float x = r.triangles[k], y = r.triangles[k + 1], z = r.triangles[k + 2];
            auto found = corners.emplace(std::make_tuple(x, y, z), GLuint(v.size() / stride));
            if (found.second)
                v.insert(v.end(), {2.0f * x / w - 1.0f, 2.0f * y / h - 1.0f, 2.0f * z - 1.0f, 0.0f, 0.0f, 1.0f,
                                   x / 64.0f, y / 64.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
            e.push_back(found.first->second);
        }
        if (v.empty())
            v.assign(stride, 0.0f);
        while (e.size() < r.count)
            e.push_back(0);
        if (r.fromBuffer)
        {
            glGenBuffers(1, &buffers[i]);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
            glGenBuffers(1, &indexBuffers[i]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[i]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(e.size() * sizeof(GLuint)), e.data(), GL_STATIC_DRAW);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The first frame counts the pixels each draw wrote, beside the record's.
    GLuint query = 0;
    glGenQueries(1, &query);
    bool counting = false;
    unsigned long long counted = 0;

    auto frame = [&]()
    {
        GLuint bound = ~0u;
        for (size_t i = 0; i < records.size(); ++i)
        {
            const Record& r = records[i];
            const GLuint fbo = r.toBackBuffer ? 0 : targets[{r.width, r.height}];
            if (fbo != bound)
            {
                glBindFramebuffer(GL_FRAMEBUFFER, fbo);
                bound = fbo;
                if (r.toBackBuffer)
                    glViewport(0, 0, W, H);
                else
                    glViewport(0, 0, GLsizei(r.width), GLsizei(r.height));
            }
            if (r.isClear)
            {
                const int w = int(r.toBackBuffer ? W : r.width), h = int(r.toBackBuffer ? H : r.height);
                const bool whole = r.clearX <= 0 && r.clearY <= 0 && r.clearX + r.clearWidth >= w &&
                                   r.clearY + r.clearHeight >= h;
                if (!whole)
                {
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(r.clearX, r.clearY, r.clearWidth, r.clearHeight);
                }
                glDepthMask(GL_TRUE);
                glClear(((r.clearFlags & 1) ? GL_COLOR_BUFFER_BIT : 0) | ((r.clearFlags & 2) ? GL_DEPTH_BUFFER_BIT : 0));
                glDisable(GL_SCISSOR_TEST);
                continue;
            }
            if (r.blend)
            {
                glEnable(GL_BLEND);
                glBlendFunc(BlendFactor(r.srcBlend), BlendFactor(r.destBlend));
            }
            else
                glDisable(GL_BLEND);
            if (r.depthTest)
            {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
            }
            else
                glDisable(GL_DEPTH_TEST);
            glDepthMask(r.depthWrite ? GL_TRUE : GL_FALSE);
            if (r.alphaTest)
            {
                glEnable(GL_ALPHA_TEST);
                glAlphaFunc(GL_GEQUAL, 1.0f / 255.0f);
            }
            else
                glDisable(GL_ALPHA_TEST);
            if (r.textured)
            {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, texture);
            }
            else
                glDisable(GL_TEXTURE_2D);
            glUseProgram(r.skinned ? skinning : r.program ? program : 0);
            const std::vector<float>& v = geometry[i];
            if (indices[i].empty())
                continue;
            const float* base = buffers[i] ? nullptr : v.data();
            glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[i]);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            const GLsizei stride = 13 * sizeof(float);
            glVertexPointer(3, GL_FLOAT, stride, base);
            glTexCoordPointer(2, GL_FLOAT, stride, base + 6);
            if (r.skinned)
            {
                glEnableClientState(GL_NORMAL_ARRAY);
                glNormalPointer(GL_FLOAT, stride, base + 3);
                glEnableVertexAttribArray(BLEND_WEIGHTS);
                glVertexAttribPointer(BLEND_WEIGHTS, 4, GL_FLOAT, GL_FALSE, stride, base + 8);
                glEnableVertexAttribArray(BLEND_INDICES);
                glVertexAttribPointer(BLEND_INDICES, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, base + 12);
            }
            else
            {
                glDisableClientState(GL_NORMAL_ARRAY);
                glDisableVertexAttribArray(BLEND_WEIGHTS);
                glDisableVertexAttribArray(BLEND_INDICES);
            }
            if (counting)
                glBeginQuery(GL_SAMPLES_PASSED, query);
            glDrawElements(GL_TRIANGLES, GLsizei(indices[i].size()), GL_UNSIGNED_INT,
                           indexBuffers[i] ? nullptr : indices[i].data());
            if (counting)
            {
                glEndQuery(GL_SAMPLES_PASSED);
                GLuint pixels = 0;
                glGetQueryObjectuiv(query, GL_QUERY_RESULT, &pixels);
                counted += pixels;
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glUseProgram(0);
        SDL_GL_SwapWindow(window);
    };

    counting = true;
    frame();
    counting = false;
    for (int i = 0; i < 10; ++i)
        frame();
    glFinish();
    typedef std::chrono::steady_clock Clock;
    std::vector<double> times;
    const double cpu0 = ProcessCpu(), main0 = ThreadCpu();
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds)
    {
        const Clock::time_point t0 = Clock::now();
        frame();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double cpu = ProcessCpu() - cpu0, mainCpu = ThreadCpu() - main0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    size_t draws = 0, clears = 0;
    unsigned long long recorded = 0, triangles = 0;
    for (const Record& r : records)
    {
        (r.isClear ? clears : draws) += 1;
        if (!r.isClear)
            recorded += r.pixels;
        triangles += r.triangles.size() / 9;
    }
    std::printf("tank_floor: %.3f ms per frame, CPU %.3f ms (main thread %.3f), %zu draws, %zu clears, %llu "
                "triangles, %llu pixels drawn (the frame's %llu)\n",
                times[times.size() / 2], cpu * 1000.0 / double(times.size()), mainCpu * 1000.0 / double(times.size()),
                draws, clears, triangles, counted, recorded);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
