// The floor of the tank frame: the draw list one frame of the tank made on the device (recorded by
// the device's bench mode, written by tank_frame_bench), replayed on bare GL in a window of the
// same kind, with none of the game or the device around it. Each draw goes to the same target,
// with the same primitive, vertex count, blending, depth and alpha tests and texturing, and writes
// as many pixels (one rectangle of that area, the rest of its vertices degenerate); each clear
// clears as many pixels. What the tank frame costs above this is the game's and the device's own.
//
// Usage: tank_floor <record file> [seconds (2)]
// Prints: "tank_floor: <ms> ms per frame, CPU <ms> ms (main thread <ms>), <n> draws, <n> clears"
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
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

GLuint Program()
{
    GLuint vs = glCreateShader(GL_VERTEX_SHADER), ps = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vs, 1, &VS, nullptr);
    glShaderSource(ps, 1, &PS, nullptr);
    glCompileShader(vs);
    glCompileShader(ps);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, ps);
    glLinkProgram(p);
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
    std::vector<Record> records;
    if (FILE* file = std::fopen(argv[1], "r"))
    {
        Record r;
        while (std::fscanf(file, "%d %d %u %u %u %u %d %d %d %d %d %d %u %u %u %llu", &r.isClear, &r.toBackBuffer,
                           &r.width, &r.height, &r.mode, &r.count, &r.blend, &r.depthTest, &r.depthWrite,
                           &r.alphaTest, &r.textured, &r.program, &r.srcBlend, &r.destBlend, &r.clearFlags,
                           &r.pixels) == 16)
            records.push_back(r);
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
    const GLuint program = Program();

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

    // Each draw's vertices: a rectangle of its pixel area, then degenerate ones up to its count.
    std::vector<std::vector<float>> geometry(records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        const Record& r = records[i];
        if (r.isClear)
            continue;
        const unsigned w = r.toBackBuffer ? W : r.width, h = r.toBackBuffer ? H : r.height;
        const double area = double(std::min<unsigned long long>(r.pixels, (unsigned long long)w * h));
        const double side = std::ceil(std::sqrt(area));
        const double rw = area <= 0.0 ? 0.0 : std::min(double(w), side);
        const double rh = rw <= 0.0 ? 0.0 : std::min(double(h), area / rw);
        const float x0 = -1.0f, y0 = -1.0f, x1 = float(-1.0 + 2.0 * rw / w), y1 = float(-1.0 + 2.0 * rh / h);
        std::vector<float>& v = geometry[i];
        auto add = [&](float x, float y, float s, float t) { v.insert(v.end(), {x, y, 0.0f, s, t}); };
        if (r.mode == GL_TRIANGLES)
        {
            add(x0, y0, 0, 0); add(x1, y0, 1, 0); add(x0, y1, 0, 1);
            add(x1, y0, 1, 0); add(x1, y1, 1, 1); add(x0, y1, 0, 1);
        }
        else if (r.mode == GL_TRIANGLE_STRIP)
        {
            add(x0, y0, 0, 0); add(x1, y0, 1, 0); add(x0, y1, 0, 1); add(x1, y1, 1, 1);
        }
        else if (r.mode == GL_TRIANGLE_FAN)
        {
            add(x0, y0, 0, 0); add(x1, y0, 1, 0); add(x1, y1, 1, 1); add(x0, y1, 0, 1);
        }
        while (v.size() / 5 < r.count)
            add(x0, y0, 0, 0);
        v.resize(size_t(r.count) * 5);
    }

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
                const unsigned w = r.toBackBuffer ? W : r.width, h = r.toBackBuffer ? H : r.height;
                const bool whole = r.pixels >= (unsigned long long)w * h;
                if (!whole)
                {
                    const GLsizei side = GLsizei(std::min<double>(w, std::ceil(std::sqrt(double(r.pixels)))));
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(0, 0, side, side > 0 ? GLsizei(std::min<double>(h, double(r.pixels) / side)) : 0);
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
            glUseProgram(r.program ? program : 0);
            const std::vector<float>& v = geometry[i];
            if (v.empty())
                continue;
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glVertexPointer(3, GL_FLOAT, 5 * sizeof(float), v.data());
            glTexCoordPointer(2, GL_FLOAT, 5 * sizeof(float), v.data() + 3);
            glDrawArrays(r.mode, 0, GLsizei(r.count));
        }
        glUseProgram(0);
        SDL_GL_SwapWindow(window);
    };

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
    for (const Record& r : records)
        (r.isClear ? clears : draws) += 1;
    std::printf("tank_floor: %.3f ms per frame, CPU %.3f ms (main thread %.3f), %zu draws, %zu clears\n",
                times[times.size() / 2], cpu * 1000.0 / double(times.size()), mainCpu * 1000.0 / double(times.size()),
                draws, clears);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
