// Low-poly skinned fish: a lofted body skinned to a chain of spine bones ending in the tail, with
// the tail fin, dorsal and side fins, eyes and mouth as rigid parts on those bones, and the
// key-framed animations the fish parts play. Each model is written in the XML form and in the
// binary form beside it (path + ".bin").
#include "Catalogue.h"
#include "ContentKit.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace Content
{

namespace
{
const float PI = 3.14159265f;
// The side fins stand out from the body by this much at rest (radians).
const float FIN_TURN = 0.35f;

struct Vec3
{
    float x = 0, y = 0, z = 0;
};

struct Quat
{
    float x = 0, y = 0, z = 0, w = 1;
};

// Unit quaternion for a turn by angle in radians, built from the sine and cosine of half the
// angle. The axis is not normalised here, so the caller must pass one of length 1; the calls in
// this code use the coordinate axes.
Quat AxisAngle(float ax, float ay, float az, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return {ax * s, ay * s, az * s, std::cos(angle * 0.5f)};
}

// The rotation block that the model loader makes of a key's quaternion: the transpose of the
// engine's quaternion matrix (rows of the row-vector local transform).
struct Block
{
    float r[3][3];
};

// Needs a unit quaternion, since the formulas leave out any division by its length. Because the
// result is transposed, a positive angle turns row vectors the opposite way to the engine's own
// matrix: for 90 degrees about Z the block sends (1, 0, 0) to (0, -1, 0) and the forward direction
// (-1, 0, 0) to (0, 1, 0), which is up.
Block KeyBlock(const Quat& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // The engine's matrix, then transposed.
    const float m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                           {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                           {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
    Block b;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            b.r[i][j] = m[j][i];
    return b;
}

// Plain 3 by 3 product. With row vectors the left factor acts first, so Multiply(turn, rest) means
// turn, then rest; swapping the arguments would turn about the parent's axes instead of the node's
// own.
Block Multiply(const Block& a, const Block& b)
{
    Block c;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c.r[i][j] = a.r[i][0] * b.r[0][j] + a.r[i][1] * b.r[1][j] + a.r[i][2] * b.r[2][j];
    return c;
}

// The quaternion whose key block is b (b a rotation).
Quat FromKeyBlock(const Block& b)
{
    // m is the engine's matrix, the transpose of the block.
    auto m = [&](int i, int j) { return b.r[j][i]; };
    // Each branch recovers one component from the diagonal and divides by it to get the other
    // three, and s is four times that component. The branches pick a component that is well away
    // from zero, so the division stays accurate. The identity has trace 3, which gives s = 4, w =
    // 1 and x = y = z = 0.
    Quat q;
    const float trace = m(0, 0) + m(1, 1) + m(2, 2);
    // The trace equals 4 * w * w - 1, so this branch takes turns of less than 120 degrees. The key
    // angles in this code, combined with the rest turn of a fin, stay within that; the other
    // branches cover larger turns.
    if (trace > 0.0f)
    {
        const float s = 2.0f * std::sqrt(1.0f + trace);
        q.w = 0.25f * s;
        q.x = (m(1, 2) - m(2, 1)) / s;
        q.y = (m(2, 0) - m(0, 2)) / s;
        q.z = (m(0, 1) - m(1, 0)) / s;
    }
    else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2))
    {
        const float s = 2.0f * std::sqrt(1.0f + m(0, 0) - m(1, 1) - m(2, 2));
        q.x = 0.25f * s;
        q.w = (m(1, 2) - m(2, 1)) / s;
        q.y = (m(0, 1) + m(1, 0)) / s;
        q.z = (m(2, 0) + m(0, 2)) / s;
    }
    else if (m(1, 1) > m(2, 2))
    {
        const float s = 2.0f * std::sqrt(1.0f + m(1, 1) - m(0, 0) - m(2, 2));
        q.y = 0.25f * s;
        q.w = (m(2, 0) - m(0, 2)) / s;
        q.x = (m(0, 1) + m(1, 0)) / s;
        q.z = (m(1, 2) + m(2, 1)) / s;
    }
    else
    {
        const float s = 2.0f * std::sqrt(1.0f + m(2, 2) - m(0, 0) - m(1, 1));
        q.z = 0.25f * s;
        q.w = (m(0, 1) - m(1, 0)) / s;
        q.x = (m(2, 0) + m(0, 2)) / s;
        q.y = (m(1, 2) + m(2, 1)) / s;
    }
    return q;
}

// A 4 by 4 transform stored row by row for row vectors, so the translation sits in elements 12 to
// 14. It starts as the identity, and a default Matrix can stand for "no change".
struct Matrix
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix Translation(float x, float y, float z)
    {
        Matrix t;
        t.m[12] = x;
        t.m[13] = y;
        t.m[14] = z;
        return t;
    }
    // A rest pose turned by q, as the loader composes a key: the key block, then the translation.
    static Matrix Pose(const Quat& q, float x, float y, float z)
    {
        Matrix t = Translation(x, y, z);
        const Block b = KeyBlock(q);
        // Rounding to six decimals matches the rotation keys made by RotationChannel, so the rest
        // matrix and the first key agree closely. It also turns tiny leftovers into exact zeros,
        // which XmlMatrix then leaves out.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                t.m[4 * i + j] = std::round(b.r[i][j] * 1e6f) / 1e6f;
        return t;
    }
};

struct Vertex
{
    Vec3 position, normal;
    float tu = 0, tv = 0;
};

// Ties part of a mesh to the hierarchy node of the same name. The offset carries a vertex from
// mesh space into that node's space at rest, and weights holds pairs of vertex index and share;
// BodyMesh makes the shares of a vertex add up to 1 over the bones.
struct Bone
{
    std::string node;
    Matrix offset;
    std::vector<std::pair<int, float>> weights;
};

// Geometry with one material, looked up by its name. An empty bones list marks a rigid part that
// simply moves with the node that refers to it; here the body is the mesh that has bones.
struct Mesh
{
    std::string name, material;
    std::vector<Vertex> vertices;
    std::vector<int> faces; // three per face
    std::vector<Bone> bones;
};

struct Material
{
    std::string name, texture;
    float diffuse[4], specular[3], power, emissive[3];
};

// A named node with its transform relative to the parent. It refers to meshes by name, so two
// nodes can share one mesh, as both eyes do, and it owns its children by value, so adding a node
// to a parent copies its whole subtree as it stands at that moment.
struct Node
{
    std::string name;
    Matrix matrix;
    std::vector<std::string> meshes;
    std::vector<Node> children;
};

struct PositionKey
{
    float time;
    Vec3 v;
};
struct RotationKey
{
    float time;
    Quat q;
};

// The keys that drive one node, found by name. Scalings reuse PositionKey, with v holding the
// factors along the three axes instead of a point.
struct Channel
{
    std::string node;
    std::vector<PositionKey> positions;
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> scalings;
};

// Duration and key times are in ticks, so the length in seconds is duration divided by
// ticksPerSecond: 40 ticks at 25 per second last 1.6 seconds.
struct Animation
{
    std::string name;
    float duration, ticksPerSecond;
    std::vector<Channel> channels;
};

struct Model
{
    std::string name;
    std::vector<Material> materials;
    std::vector<Mesh> meshes;
    std::vector<Node> roots;
    std::vector<Animation> animations;
};

// ---- geometry ----------------------------------------------------------------------------------

void AddDoubleSidedTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, float tu)
{
    // Six new vertices are needed for three points because the two sides have opposite normals and
    // a vertex holds one normal. The normals are fixed along Z, so the points must lie in a plane
    // of constant z, as the fin outlines do.
    const int base = int(mesh.vertices.size());
    const Vec3 n1{0, 0, -1}, n2{0, 0, 1};
    for (const Vec3& n : {n1, n2})
        for (const Vec3& p : {a, b, c})
            mesh.vertices.push_back({p, n, tu, 0.5f});
    // The second triangle swaps its last two corners, which reverses its winding and makes it face
    // the other way from the first.
    mesh.faces.insert(mesh.faces.end(), {base, base + 1, base + 2, base + 3, base + 5, base + 4});
}

// A fan of triangles from a root point: a fin outline given by its points.
Mesh FinMesh(const std::string& name, const std::vector<Vec3>& outline)
{
    Mesh mesh;
    mesh.name = name;
    mesh.material = "fin";
    // An outline of n points gives n - 2 triangles, and fewer than three points give none; writing
    // i + 1 < size rather than i < size - 1 keeps an empty outline from wrapping round. The fan
    // fills the shape properly when every edge can be seen straight from the first point, so order
    // the points round the outline.
    for (size_t i = 1; i + 1 < outline.size(); ++i)
        AddDoubleSidedTriangle(mesh, outline[0], outline[i], outline[i + 1], float(i) / float(outline.size()));
    return mesh;
}

// Builds the shape as rings from the +Y pole down to the -Y pole, with the first and last rings
// shrunk to a point. The last vertex of a ring repeats the position of its first so that tu can
// run up to 1 at the seam. Rings and segments must both be above zero, as they are divisors. An
// eye with 4 rings and 8 segments has 5 * 9 = 45 vertices and 64 faces.
Mesh Ellipsoid(const std::string& name, const std::string& material, float rx, float ry, float rz, Vec3 centre,
               int rings, int segments)
{
    Mesh mesh;
    mesh.name = name;
    mesh.material = material;
    for (int r = 0; r <= rings; ++r)
    {
        const float phi = PI * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s)
        {
            const float theta = 2.0f * PI * float(s) / float(segments);
            const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            mesh.vertices.push_back({{centre.x + rx * n.x, centre.y + ry * n.y, centre.z + rz * n.z},
                                     n,
                                     float(s) / float(segments),
                                     float(r) / float(rings)});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            // Rings are segments + 1 vertices apart because of the doubled seam vertex, so b is
            // the vertex straight below a on the next ring.
            const int a = r * (segments + 1) + s, b = a + segments + 1;
            mesh.faces.insert(mesh.faces.end(), {a, a + 1, b, b, a + 1, b + 1});
        }
    return mesh;
}

// The spine: bone names and their x in the rest pose.
struct Spine
{
    std::vector<std::string> names;
    std::vector<float> xs;
};

// Builds the loft in model space along x, from the nose to the tail base, and then assigns its
// vertices to the spine bones. The spine's names and xs must have the same length, and xs must
// rise strictly, since the weights divide by the gaps between neighbours.
Mesh BodyMesh(const FishSpec& f, const Spine& spine, float nose, float tailBase)
{
    Mesh mesh;
    mesh.name = "body";
    mesh.material = "skin";
    const int rings = 12, segments = 12;
    const float L = f.length;
    for (int r = 0; r <= rings; ++r)
    {
        const float t = float(r) / float(rings);
        const float x = nose + (tailBase - nose) * t;
        // Round head, widest a third along, narrow tail stalk.
        const float profile = std::max(0.06f, std::pow(std::sin(PI * std::pow(t, 0.65f)), 0.8f) * (1.0f - 0.55f * t));
        // In the profile above, 0.06 must stay the first argument of std::max. At t = 1 the sine
        // is slightly negative, its power is not a number, and std::max then returns its first
        // argument, which gives the tail stalk its width. Height and thickness are fractions of
        // the length: at t = 0.25 the profile is about 0.83, so ry is about 0.42 * height * L.
        const float ry = 0.5f * f.height * L * profile, rz = 0.5f * f.thickness * L * profile;
        for (int s = 0; s <= segments; ++s)
        {
            const float a = 2.0f * PI * float(s) / float(segments);
            const float cy = std::cos(a), sz = std::sin(a);
            Vertex v;
            v.position = {x, ry * cy, rz * sz};
            // Dividing by the radii gives the direction square to an ellipse, which a plain radial
            // vector would miss on a flattened body. The lower limits keep a very thin fish from
            // causing a division by zero, and the taper along x is not taken into account.
            Vec3 n{0.0f, cy / std::max(ry, 1e-3f), sz / std::max(rz, 1e-3f)};
            const float k = std::sqrt(n.y * n.y + n.z * n.z);
            v.normal = {0.0f, n.y / k, n.z / k};
            v.tu = t;
            // Runs from 0 at the back to 1 at the belly and down to 0 again, so both flanks show
            // the same half of the texture, mirrored, and no seam appears along the back. Segments
            // 3 and 9, at 90 and 270 degrees, both get 0.5.
            v.tv = (a <= PI ? a : 2.0f * PI - a) / PI;
            mesh.vertices.push_back(v);
        }
    }
    // Nose and tail caps close the loft.
    const int noseIndex = int(mesh.vertices.size());
    // The cap points come after the 13 * 13 = 169 ring vertices, so the nose is vertex 169 and the
    // tail 170. They stand slightly beyond the end rings, which makes blunt cones rather than flat
    // discs.
    mesh.vertices.push_back({{nose - 0.02f * L, 0, 0}, {-1, 0, 0}, 0.0f, 0.5f});
    const int tailIndex = int(mesh.vertices.size());
    mesh.vertices.push_back({{tailBase + 0.01f * L, 0, 0}, {1, 0, 0}, 1.0f, 0.5f});
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            const int a = r * (segments + 1) + s, b = a + segments + 1;
            mesh.faces.insert(mesh.faces.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    for (int s = 0; s < segments; ++s)
    {
        mesh.faces.insert(mesh.faces.end(), {noseIndex, s, s + 1});
        const int last = rings * (segments + 1);
        mesh.faces.insert(mesh.faces.end(), {tailIndex, last + s + 1, last + s});
    }

    // Each vertex follows the two spine bones round it, in proportion to its distance.
    mesh.bones.resize(spine.names.size());
    // The offset simply undoes the bone's rest position. That is enough because the spine nodes
    // have no rotation at rest and their translations add up to xs; giving a spine node a rest
    // turn in BuildFish would call for a full inverse here.
    for (size_t b = 0; b < spine.names.size(); ++b)
    {
        mesh.bones[b].node = spine.names[b];
        mesh.bones[b].offset = Matrix::Translation(-spine.xs[b], 0, 0);
    }
    // The cap points are part of this pass too, since they must move with the body. The loop finds
    // the last bone that lies before the vertex.
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
    {
        const float x = mesh.vertices[i].position.x;
        size_t b = 0;
        while (b + 1 < spine.xs.size() && x > spine.xs[b + 1])
            ++b;
        // Ahead of the first bone or beyond the last there is nothing to blend with, so a single
        // bone takes the full weight. The head in front of spine_1 therefore stays stiff, and the
        // tail cap at 0.31 * L follows the tail.
        if (b + 1 >= spine.xs.size() || x <= spine.xs[0])
        {
            mesh.bones[b].weights.emplace_back(int(i), 1.0f);
            continue;
        }
        const float t = (x - spine.xs[b]) / (spine.xs[b + 1] - spine.xs[b]);
        // Rounding one share and taking the other as the remainder keeps their sum at 1. Ring 7
        // lies at x = -0.033 * L, between spine_2 at -0.1 * L and spine_3 at 0.08 * L, so t is
        // 0.370: spine_3 gets 0.37 and spine_2 gets 0.63. Zero shares are left out below.
        const float w1 = std::round(t * 1000.0f) / 1000.0f;
        if (w1 < 1.0f)
            mesh.bones[b].weights.emplace_back(int(i), 1.0f - w1);
        if (w1 > 0.0f)
            mesh.bones[b + 1].weights.emplace_back(int(i), w1);
    }
    return mesh;
}

// ---- animations --------------------------------------------------------------------------------

// The loader composes each key into the node's whole local transform and blends its difference
// from the rest pose, so a key carries the rest orientation: the turn about the node's own axis
// first, then the rest. Angles count from the first key, so that every animation starts (and a
// stopped one stays) at the rest pose.
Channel RotationChannel(const std::string& node, Vec3 rest, Quat restRotation, Vec3 axis,
                        const std::vector<std::pair<float, float>>& angles)
{
    Channel c;
    c.node = node;
    // The single position and scaling keys hold the node where it rests. They are needed because a
    // key sets the whole local transform: with the position left at zero the node would jump to
    // its parent's origin.
    c.positions.push_back({0.0f, rest});
    c.scalings.push_back({0.0f, {1, 1, 1}});
    // A wave with a phase does not start at zero, so its first value is taken off all the keys.
    // For amplitude 0.18 and phase 0.8 the first angle is 0.12912, which becomes 0, and the swing
    // is shifted by that amount. An empty list yields a channel with no rotation keys.
    const float first = angles.empty() ? 0.0f : angles.front().second;
    const Block restBlock = KeyBlock(restRotation);
    for (const auto& key : angles)
    {
        const Quat turn = AxisAngle(axis.x, axis.y, axis.z, key.second - first);
        Quat q = FromKeyBlock(Multiply(KeyBlock(turn), restBlock));
        for (float* f : {&q.x, &q.y, &q.z, &q.w})
            *f = std::round(*f * 1e6f) / 1e6f;
        c.rotations.push_back({key.first, q});
    }
    return c;
}

// The counterpart of RotationChannel for stretching a node. The scales are used as given, not
// measured from the first key, so a list must begin with 1, 1, 1 to start at the rest shape.
Channel ScaleChannel(const std::string& node, Vec3 rest, Quat restRotation,
                     const std::vector<std::pair<float, Vec3>>& scales)
{
    Channel c;
    c.node = node;
    c.positions.push_back({0.0f, rest});
    c.rotations.push_back({0.0f, restRotation});
    for (const auto& key : scales)
        c.scalings.push_back({key.first, key.second});
    return c;
}

// A wave of the given amplitude down the bones, one cycle over the duration.
std::vector<std::pair<float, float>> Wave(float duration, float amplitude, float phase, int steps = 8)
{
    std::vector<std::pair<float, float>> keys;
    // Both ends are included, which makes steps + 1 keys, and the last angle equals the first so
    // that the animation can repeat without a jump. Wave(40, 0.1, 0) has keys 5 ticks apart with
    // the angles 0, 0.07071, 0.1, 0.07071, 0 and then the same below zero.
    for (int i = 0; i <= steps; ++i)
    {
        const float t = duration * float(i) / float(steps);
        keys.emplace_back(t,
                          std::round(amplitude * std::sin(2.0f * PI * float(i) / float(steps) + phase) * 1e5f) / 1e5f);
    }
    return keys;
}

// A number of whole cycles that swell in and die away, so that the motion starts and ends at rest.
std::vector<std::pair<float, float>> Cycles(float duration, float amplitude, int cycles)
{
    std::vector<std::pair<float, float>> keys;
    // Eight steps per cycle put keys right on the peaks of the oscillation. Cycles must be at
    // least 1, since steps is a divisor below.
    const int steps = 8 * cycles;
    for (int i = 0; i <= steps; ++i)
    {
        const float u = float(i) / float(steps);
        // The first sine is the envelope, zero at both ends and full in the middle; the second is
        // the oscillation. For Cycles(60, 0.3, 2) the key at i = 2 has u = 0.125, so the angle is
        // 0.3 * 0.383 * 1, about 0.115, on the first peak.
        const float angle = amplitude * std::sin(PI * u) * std::sin(2.0f * PI * float(cycles) * u);
        keys.emplace_back(duration * u, std::round(angle * 1e5f) / 1e5f);
    }
    return keys;
}

// Builds the whole fish in the units of its length, with the nose towards -x, up along +y and the
// left side at +z. Node, mesh and material names link the parts together, so a name changed in one
// place must be changed in the hierarchy, the spine and the animations as well.
Model BuildFish(const FishSpec& f)
{
    Model model;
    model.name = f.name;
    const float L = f.length;
    const float nose = -0.5f * L, tailBase = 0.3f * L;
    Spine spine;
    spine.names = {"spine_1", "spine_2", "spine_3", "spine_4", "tail"};
    // These are positions in model space, in step with the names above. The last one equals
    // tailBase, so the tail fin is hinged where the body ends.
    spine.xs = {-0.3f * L, -0.1f * L, 0.08f * L, 0.2f * L, 0.3f * L};

    // Takes one byte of a packed colour, with shift 16 for red, 8 for green and 0 for blue, and
    // maps 0 to 255 onto 0 to 1.
    auto color = [](uint32_t rgb, int shift) { return float((rgb >> shift) & 0xFF) / 255.0f; };
    model.materials.push_back({"skin",
                               std::string(f.name) + "_skin",
                               {0.95f, 0.95f, 0.95f, 1.0f},
                               {0.3f, 0.3f, 0.3f},
                               16.0f,
                               {0.05f, 0.05f, 0.08f}});
    // Fins have no texture, so their colour is mixed from the fish's own: 60 percent stripe and 40
    // percent colorA. The alpha of 0.85 makes them slightly see-through.
    model.materials.push_back({"fin",
                               "",
                               {color(f.stripe, 16) * 0.6f + color(f.colorA, 16) * 0.4f,
                                color(f.stripe, 8) * 0.6f + color(f.colorA, 8) * 0.4f,
                                color(f.stripe, 0) * 0.6f + color(f.colorA, 0) * 0.4f, 0.85f},
                               {0.1f, 0.1f, 0.1f},
                               8.0f,
                               {0.0f, 0.0f, 0.0f}});
    model.materials.push_back(
        {"eye_white", "", {1.0f, 1.0f, 0.96f, 1.0f}, {0.8f, 0.8f, 0.8f}, 32.0f, {0.1f, 0.1f, 0.1f}});
    model.materials.push_back({"eye_pupil", "", {0.05f, 0.05f, 0.08f, 1.0f}, {0.9f, 0.9f, 0.9f}, 64.0f, {0, 0, 0}});
    model.materials.push_back({"mouth", "", {0.45f, 0.12f, 0.12f, 1.0f}, {0.2f, 0.2f, 0.2f}, 8.0f, {0, 0, 0}});

    model.meshes.push_back(BodyMesh(f, spine, nose, tailBase));
    // The fin meshes are drawn round their own root at the origin, so that the node carrying each
    // one sets both its place and its hinge.
    const float T = f.tailSize * L, F = f.finSize * L, H = 0.5f * f.height * L;
    model.meshes.push_back(
        FinMesh("tail_fin", {{0, 0, 0}, {T * 0.9f, T * 0.7f, 0}, {T * 0.6f, 0, 0}, {T * 0.9f, -T * 0.7f, 0}}));
    model.meshes.push_back(
        FinMesh("fin_top", {{0, 0, 0}, {-F * 0.5f, F * 0.2f, 0}, {F * 0.3f, F * 0.9f, 0}, {F * 0.9f, 0, 0}}));
    model.meshes.push_back(FinMesh("fin_side", {{0, 0, 0}, {F * 0.7f, -F * 0.25f, 0}, {F * 0.6f, -F * 0.6f, 0}}));
    model.meshes.push_back(FinMesh("fin_bottom", {{0, 0, 0}, {F * 0.6f, -F * 0.5f, 0}, {F * 0.7f, 0, 0}}));
    const float E = 0.07f * L;
    model.meshes.push_back(Ellipsoid("eye", "eye_white", E, E, E * 0.6f, {0, 0, 0}, 4, 8));
    // Both eyes share one mesh, but the pupils sit off centre to opposite sides and so need one
    // mesh each. A pupil reaches out to 0.45 * E + 0.3 * E = 0.75 * E, past the eye's own 0.6 * E,
    // which keeps it visible in front of the white.
    for (float side : {1.0f, -1.0f})
        model.meshes.push_back(Ellipsoid(side > 0 ? "pupil_left" : "pupil_right", "eye_pupil", E * 0.5f, E * 0.5f,
                                         E * 0.3f, {-E * 0.25f, 0, side * E * 0.45f}, 3, 6));
    model.meshes.push_back(Ellipsoid("lips", "mouth", 0.03f * L, 0.025f * L, 0.05f * L, {0, 0, 0}, 3, 6));

    // Hierarchy: the spine chain carries every part.
    const float headX = spine.xs[0];
    // The chain is built from the tail towards the head because a node copies its children:
    // whatever is added to a node after it has been put in its parent would be lost. Translations
    // are relative to the parent, and the differences add up again, -0.3 + 0.2 + 0.18 + 0.12 + 0.1
    // = 0.3 for the tail.
    Node tail{"tail", Matrix::Translation(spine.xs[4] - spine.xs[3], 0, 0), {}, {}};
    tail.children.push_back({"tail_fin", Matrix(), {"tail_fin"}, {}});
    Node s4{"spine_4", Matrix::Translation(spine.xs[3] - spine.xs[2], 0, 0), {}, {tail}};
    s4.children.push_back({"fin_bottom", Matrix::Translation(-0.05f * L, -H * 0.6f, 0), {"fin_bottom"}, {}});
    Node s3{"spine_3", Matrix::Translation(spine.xs[2] - spine.xs[1], 0, 0), {}, {s4}};
    Node s2{"spine_2", Matrix::Translation(spine.xs[1] - spine.xs[0], 0, 0), {}, {s3}};
    s2.children.push_back({"fin_top", Matrix::Translation(-0.05f * L, H * 0.85f, 0), {"fin_top"}, {}});
    Node s1{"spine_1", Matrix::Translation(headX, 0, 0), {}, {s2}};
    // These are relative to spine_1, so headX is taken off x. The eye is a fifth of the way along
    // the body, where the profile is about 0.81; at a height of 0.3 * H the skin there is about
    // 0.75 of the half thickness out, so the eye's centre lies on the surface and its outer half
    // shows.
    const float eyeX = nose + 0.16f * L - headX, eyeY = H * 0.3f, eyeZ = 0.5f * f.thickness * L * 0.75f;
    for (int side = 0; side < 2; ++side)
    {
        const float z = side ? -eyeZ : eyeZ;
        Node eye{side ? "eye_right" : "eye_left", Matrix::Translation(eyeX, eyeY, z), {"eye"}, {}};
        // Each pupil looks forward and out of its own side.
        const char* pupil = side ? "pupil_right" : "pupil_left";
        eye.children.push_back({pupil, Matrix(), {pupil}, {}});
        s1.children.push_back(eye);
        // The fin outline hangs downwards, and the opposite signs of FIN_TURN swing its lower edge
        // outwards on either side. The same turn and position are repeated in restRotation and
        // rest below and must be changed together.
        Node fin{side ? "fin_right" : "fin_left",
                 Matrix::Pose(AxisAngle(1, 0, 0, side ? -FIN_TURN : FIN_TURN), 0.05f * L, -H * 0.35f, z * 1.1f),
                 {"fin_side"},
                 {}};
        s1.children.push_back(fin);
    }
    s1.children.push_back({"mouth", Matrix::Translation(nose - headX + 0.01f * L, -H * 0.1f, 0), {"lips"}, {}});
    model.roots.push_back({"fish_root", Matrix(), {}, {s1}});
    // The body has a root of its own with an identity matrix because its vertices are already in
    // model space, which is what the bone offsets start from.
    model.roots.push_back({"skin", Matrix(), {"body"}, {}});

    const Vec3 Y{0, 1, 0}, X{1, 0, 0}, Z{0, 0, 1};
    // Repeats the translations given to the nodes above, since position keys replace them. If the
    // two differ, a part shifts as soon as an animation plays. A name that is not listed gets the
    // origin, so a newly animated node needs an entry here.
    auto rest = [&](const std::string& node) -> Vec3
    {
        if (node == "spine_1")
            return {headX, 0, 0};
        if (node == "spine_2")
            return {spine.xs[1] - spine.xs[0], 0, 0};
        if (node == "spine_3")
            return {spine.xs[2] - spine.xs[1], 0, 0};
        if (node == "spine_4")
            return {spine.xs[3] - spine.xs[2], 0, 0};
        if (node == "tail")
            return {spine.xs[4] - spine.xs[3], 0, 0};
        if (node == "fin_top")
            return {-0.05f * L, H * 0.85f, 0};
        if (node == "fin_left")
            return {0.05f * L, -H * 0.35f, eyeZ * 1.1f};
        if (node == "fin_right")
            return {0.05f * L, -H * 0.35f, -eyeZ * 1.1f};
        if (node == "eye_left")
            return {eyeX, eyeY, eyeZ};
        if (node == "eye_right")
            return {eyeX, eyeY, -eyeZ};
        if (node == "mouth")
            return {nose - headX + 0.01f * L, -H * 0.1f, 0};
        return {};
    };
    // The rest orientation of each animated node, as the hierarchy above gives it.
    auto restRotation = [&](const std::string& node) -> Quat
    {
        if (node == "fin_left")
            return AxisAngle(1, 0, 0, FIN_TURN);
        if (node == "fin_right")
            return AxisAngle(1, 0, 0, -FIN_TURN);
        // Nodes that are not named here have no rotation in the hierarchy, so the identity is
        // their true rest orientation.
        return {};
    };
    const float swimTicks = 40.0f;
    {
        // The amplitude grows from 0.10 to 0.34 and the phase moves on by 0.8 from bone to bone,
        // so the bend travels along the body and is strongest at the tail. spine_1 has no channel,
        // which keeps the head steady.
        Animation swim{"swim", swimTicks, 25.0f, {}};
        swim.channels.push_back(
            RotationChannel("spine_2", rest("spine_2"), restRotation("spine_2"), Y, Wave(swimTicks, 0.10f, 0.0f)));
        swim.channels.push_back(
            RotationChannel("spine_3", rest("spine_3"), restRotation("spine_3"), Y, Wave(swimTicks, 0.18f, 0.8f)));
        swim.channels.push_back(
            RotationChannel("spine_4", rest("spine_4"), restRotation("spine_4"), Y, Wave(swimTicks, 0.26f, 1.6f)));
        swim.channels.push_back(
            RotationChannel("tail", rest("tail"), restRotation("tail"), Y, Wave(swimTicks, 0.34f, 2.4f)));
        model.animations.push_back(swim);
    }
    const struct
    {
        const char* name;
        float ticks, amplitude;
    } tails[] = {{"normal_move", 30.0f, 0.4f}, {"wait_pose", 60.0f, 0.12f}};
    // These move the tail alone and leave the other nodes without channels. Both are full waves,
    // so they end at the angle they started from.
    for (const auto& t : tails)
        model.animations.push_back(
            {t.name,
             t.ticks,
             25.0f,
             {RotationChannel("tail", rest("tail"), restRotation("tail"), Y, Wave(t.ticks, t.amplitude, 0.0f))}});
    const struct
    {
        const char* name;
        float ticks, amplitude, lean;
    } fins[] = {{"plavnik_normal_move", 20.0f, 0.5f, 0.0f},
                {"plavnik_normal_move2", 12.0f, 0.7f, 0.0f},
                {"plavnik_wait_pose", 50.0f, 0.2f, 0.0f},
                {"plavnik_crowded", 10.0f, 0.0f, 1.1f}};
    for (const auto& fin : fins)
    {
        Animation a{fin.name, fin.ticks, 25.0f, {}};
        // An amplitude of zero selects the other form of movement, a lean to a held angle. The
        // right fin gets the negated angle in both forms, because the fins are mirror images and
        // equal signs would make them sweep the same way round.
        if (fin.amplitude > 0.0f)
        {
            a.channels.push_back(RotationChannel("fin_left", rest("fin_left"), restRotation("fin_left"), Y,
                                                 Wave(fin.ticks, fin.amplitude, 0.0f)));
            a.channels.push_back(RotationChannel("fin_right", rest("fin_right"), restRotation("fin_right"), Y,
                                                 Wave(fin.ticks, -fin.amplitude, 0.0f)));
            a.channels.push_back(RotationChannel("fin_top", rest("fin_top"), restRotation("fin_top"), X,
                                                 Wave(fin.ticks, fin.amplitude * 0.3f, 1.0f)));
        }
        else
        {
            // Two keys suffice: the fin goes from rest to 1.1 radians in 10 ticks, which is 0.4
            // seconds, and unlike the waves it finishes away from the rest pose.
            a.channels.push_back(RotationChannel("fin_left", rest("fin_left"), restRotation("fin_left"), Y,
                                                 {{0.0f, 0.0f}, {fin.ticks, fin.lean}}));
            a.channels.push_back(RotationChannel("fin_right", rest("fin_right"), restRotation("fin_right"), Y,
                                                 {{0.0f, 0.0f}, {fin.ticks, -fin.lean}}));
        }
        model.animations.push_back(a);
    }
    const struct
    {
        const char* name;
        Vec3 axis;
        float angle;
    } eyes[] = {{"eyes_up", Z, 0.5f}, {"eyes_down", Z, -0.5f}, {"eyes_left", Y, 0.6f}, {"eyes_right", Y, -0.6f}};
    // Both eyes get the same angle, so they look in the same direction, and the pupils follow as
    // children of the eye nodes. A positive turn about Z lifts the forward direction, hence 0.5
    // for up and -0.5 for down. The last key holds the look instead of returning to rest.
    for (const auto& e : eyes)
    {
        Animation a{e.name, 10.0f, 25.0f, {}};
        a.channels.push_back(RotationChannel("eye_left", rest("eye_left"), restRotation("eye_left"), e.axis,
                                             {{0.0f, 0.0f}, {10.0f, e.angle}}));
        a.channels.push_back(RotationChannel("eye_right", rest("eye_right"), restRotation("eye_right"), e.axis,
                                             {{0.0f, 0.0f}, {10.0f, e.angle}}));
        model.animations.push_back(a);
    }
    const struct
    {
        const char* name;
        float ticks;
        Vec3 mouth;
        Vec3 eye;
    } faces[] = {{"smile", 20.0f, {1.3f, 0.7f, 1.4f}, {1, 1, 1}},
                 {"big_smile", 20.0f, {1.5f, 1.2f, 1.6f}, {1, 0.8f, 1}},
                 {"surprise", 16.0f, {0.8f, 1.8f, 0.8f}, {1.3f, 1.3f, 1.3f}},
                 {"sad", 24.0f, {0.8f, 0.6f, 1.0f}, {1, 0.7f, 1}},
                 {"anger", 16.0f, {1.0f, 0.5f, 1.2f}, {1, 0.6f, 1}},
                 {"scare", 12.0f, {0.7f, 1.6f, 0.7f}, {1.4f, 1.4f, 1.4f}},
                 {"blink", 6.0f, {1, 1, 1}, {1, 0.1f, 1}},
                 {"take_food", 10.0f, {1.2f, 2.0f, 1.2f}, {1, 1, 1}},
                 {"chew_food", 8.0f, {1.2f, 0.6f, 1.1f}, {1, 0.9f, 1}}};
    // The expressions share one pattern: rest, the listed scale halfway through, then rest again.
    // Blink lasts 6 ticks, so the eyes are squeezed to a tenth of their height at tick 3. A row of
    // ones still writes its channel, which holds that part at its rest shape.
    for (const auto& face : faces)
    {
        Animation a{face.name, face.ticks, 25.0f, {}};
        const Vec3 one{1, 1, 1};
        a.channels.push_back(ScaleChannel("mouth", rest("mouth"), restRotation("mouth"),
                                          {{0.0f, one}, {face.ticks * 0.5f, face.mouth}, {face.ticks, one}}));
        a.channels.push_back(ScaleChannel("eye_left", rest("eye_left"), restRotation("eye_left"),
                                          {{0.0f, one}, {face.ticks * 0.5f, face.eye}, {face.ticks, one}}));
        a.channels.push_back(ScaleChannel("eye_right", rest("eye_right"), restRotation("eye_right"),
                                          {{0.0f, one}, {face.ticks * 0.5f, face.eye}, {face.ticks, one}}));
        model.animations.push_back(a);
    }
    {
        Animation a{"deform_body", 30.0f, 25.0f, {}};
        const Vec3 one{1, 1, 1};
        // The scale sits on spine_2, so it also reaches the nodes hanging below it in the chain,
        // while the head on spine_1 keeps its shape.
        a.channels.push_back(ScaleChannel("spine_2", rest("spine_2"), restRotation("spine_2"),
                                          {{0.0f, one}, {15.0f, {0.9f, 1.25f, 1.2f}}, {30.0f, one}}));
        model.animations.push_back(a);
    }

    // Whole-body tricks; each ends in the rest pose it holds until it fades out.
    const Vec3 one{1, 1, 1};
    {
        Animation a{"laughs", 50.0f, 25.0f, {}};
        a.channels.push_back(
            RotationChannel("spine_2", rest("spine_2"), restRotation("spine_2"), Z, Cycles(50.0f, 0.15f, 4)));
        // The mouth opens over the first 10 ticks, stays open until tick 40 while the body shakes,
        // and closes by tick 50, when the shaking has died away.
        a.channels.push_back(
            ScaleChannel("mouth", rest("mouth"), restRotation("mouth"),
                         {{0.0f, one}, {10.0f, {1.3f, 1.8f, 1.3f}}, {40.0f, {1.3f, 1.8f, 1.3f}}, {50.0f, one}}));
        model.animations.push_back(a);
    }
    {
        Animation a{"sneezing", 30.0f, 25.0f, {}};
        // spine_1 carries the rest of the chain, so the whole fish tips: slowly one way until tick
        // 12, then sharply the other way within 4 ticks. The eyes below are shut from tick 15 to
        // 20, round the peak at tick 16.
        a.channels.push_back(
            RotationChannel("spine_1", rest("spine_1"), restRotation("spine_1"), Z,
                            {{0.0f, 0.0f}, {12.0f, -0.2f}, {16.0f, 0.35f}, {22.0f, 0.05f}, {30.0f, 0.0f}}));
        for (const char* eye : {"eye_left", "eye_right"})
            a.channels.push_back(ScaleChannel(
                eye, rest(eye), restRotation(eye),
                {{0.0f, one}, {12.0f, one}, {15.0f, {1, 0.1f, 1}}, {20.0f, {1, 0.1f, 1}}, {24.0f, one}, {30.0f, one}}));
        model.animations.push_back(a);
    }
    {
        Animation a{"greet", 40.0f, 25.0f, {}};
        a.channels.push_back(
            RotationChannel("fin_left", rest("fin_left"), restRotation("fin_left"), Y, Cycles(40.0f, 0.9f, 3)));
        a.channels.push_back(
            RotationChannel("fin_right", rest("fin_right"), restRotation("fin_right"), Y, Cycles(40.0f, -0.9f, 3)));
        model.animations.push_back(a);
    }
    {
        Animation a{"wink", 20.0f, 25.0f, {}};
        a.channels.push_back(ScaleChannel("eye_left", rest("eye_left"), restRotation("eye_left"),
                                          {{0.0f, one}, {8.0f, {1, 0.1f, 1}}, {12.0f, {1, 0.1f, 1}}, {20.0f, one}}));
        model.animations.push_back(a);
    }
    {
        Animation a{"dancing", 60.0f, 25.0f, {}};
        // X runs along the body, so this rolls the fish from side to side twice while the tail
        // wags four times in the same 60 ticks.
        a.channels.push_back(
            RotationChannel("spine_1", rest("spine_1"), restRotation("spine_1"), X, Cycles(60.0f, 0.3f, 2)));
        a.channels.push_back(RotationChannel("tail", rest("tail"), restRotation("tail"), Y, Cycles(60.0f, 0.4f, 4)));
        model.animations.push_back(a);
    }
    return model;
}

// ---- XML form ----------------------------------------------------------------------------------

void XmlMatrix(std::ostringstream& xml, const Matrix& m, const std::string& indent)
{
    // Named by row and column from 1, in the order the elements are stored, so the translation
    // elements 12 to 14 come out as _41, _42 and _43.
    static const char* const names[16] = {"_11", "_12", "_13", "_14", "_21", "_22", "_23", "_24",
                                          "_31", "_32", "_33", "_34", "_41", "_42", "_43", "_44"};
    xml << indent << "<matrix";
    // Zeros are left out to keep the text short, so a reader must take a missing attribute as 0,
    // even on the diagonal. An identity matrix is written as _11, _22, _33 and _44 alone.
    for (int i = 0; i < 16; ++i)
        if (m.m[i] != 0.0f)
            xml << " " << names[i] << "=\"" << Number(m.m[i]) << "\"";
    xml << "/>\n";
}

// Writes a node with its children nested inside it, so the XML has the same shape as the
// hierarchy. Names are put in unchanged and must therefore be free of XML's special characters.
void XmlNode(std::ostringstream& xml, const Node& node, const std::string& indent)
{
    xml << indent << "<node name=\"" << node.name << "\">\n";
    XmlMatrix(xml, node.matrix, indent + "  ");
    for (const std::string& mesh : node.meshes)
        xml << indent << "  <mesh ref=\"" << mesh << "\"/>\n";
    for (const Node& child : node.children)
        XmlNode(xml, child, indent + "  ");
    xml << indent << "</node>\n";
}

std::string ToXml(const Model& model)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<model name=\"" << model.name << "\">\n  <materials>\n";
    for (const Material& m : model.materials)
    {
        xml << "    <material id=\"" << m.name << "\">\n";
        xml << "      <diffuse r=\"" << Number(m.diffuse[0]) << "\" g=\"" << Number(m.diffuse[1]) << "\" b=\""
            << Number(m.diffuse[2]) << "\" a=\"" << Number(m.diffuse[3]) << "\"/>\n";
        xml << "      <specular r=\"" << Number(m.specular[0]) << "\" g=\"" << Number(m.specular[1]) << "\" b=\""
            << Number(m.specular[2]) << "\" power=\"" << Number(m.power) << "\"/>\n";
        xml << "      <emissive r=\"" << Number(m.emissive[0]) << "\" g=\"" << Number(m.emissive[1]) << "\" b=\""
            << Number(m.emissive[2]) << "\"/>\n";
        // An untextured material has no texture element here, whereas the binary form writes an
        // empty string, because its fields have no names and cannot be skipped.
        if (!m.texture.empty())
            xml << "      <texture name=\"" << m.texture << "\"/>\n";
        xml << "    </material>\n";
    }
    xml << "  </materials>\n  <meshes>\n";
    for (const Mesh& mesh : model.meshes)
    {
        xml << "    <mesh id=\"" << mesh.name << "\" material=\"" << mesh.material << "\">\n";
        xml << "      <vertices count=\"" << mesh.vertices.size() << "\">\n";
        for (const Vertex& v : mesh.vertices)
            xml << "        <vertex x=\"" << Number(v.position.x) << "\" y=\"" << Number(v.position.y) << "\" z=\""
                << Number(v.position.z) << "\" nx=\"" << Number(v.normal.x) << "\" ny=\"" << Number(v.normal.y)
                << "\" nz=\"" << Number(v.normal.z) << "\" tu=\"" << Number(v.tu) << "\" tv=\"" << Number(v.tv)
                << "\"/>\n";
        xml << "      </vertices>\n      <faces count=\"" << mesh.faces.size() / 3 << "\">\n";
        // The indices are taken three at a time to match the face count written above, which is
        // the list size divided by 3.
        for (size_t i = 0; i + 2 < mesh.faces.size(); i += 3)
            xml << "        <face a=\"" << mesh.faces[i] << "\" b=\"" << mesh.faces[i + 1] << "\" c=\""
                << mesh.faces[i + 2] << "\"/>\n";
        xml << "      </faces>\n";
        if (!mesh.bones.empty())
        {
            xml << "      <bones count=\"" << mesh.bones.size() << "\">\n";
            for (const Bone& bone : mesh.bones)
            {
                xml << "        <bone node=\"" << bone.node << "\">\n";
                XmlMatrix(xml, bone.offset, "          ");
                for (const auto& w : bone.weights)
                    xml << "          <weight vertex=\"" << w.first << "\" weight=\"" << Number(w.second) << "\"/>\n";
                xml << "        </bone>\n";
            }
            xml << "      </bones>\n";
        }
        xml << "    </mesh>\n";
    }
    xml << "  </meshes>\n";
    for (const Node& root : model.roots)
        XmlNode(xml, root, "  ");
    xml << "  <animations>\n";
    for (const Animation& a : model.animations)
    {
        xml << "    <animation name=\"" << a.name << "\" duration=\"" << Number(a.duration) << "\" ticksPerSec=\""
            << Number(a.ticksPerSecond) << "\">\n";
        for (const Channel& c : a.channels)
        {
            xml << "      <channel node=\"" << c.node << "\">\n        <positions>";
            for (const PositionKey& k : c.positions)
                xml << "<position time=\"" << Number(k.time) << "\" x=\"" << Number(k.v.x) << "\" y=\"" << Number(k.v.y)
                    << "\" z=\"" << Number(k.v.z) << "\"/>";
            xml << "</positions>\n        <rotations>\n";
            for (const RotationKey& k : c.rotations)
                xml << "          <rotation time=\"" << Number(k.time) << "\" x=\"" << Number(k.q.x) << "\" y=\""
                    << Number(k.q.y) << "\" z=\"" << Number(k.q.z) << "\" w=\"" << Number(k.q.w) << "\"/>\n";
            xml << "        </rotations>\n        <scalings>\n";
            for (const PositionKey& k : c.scalings)
                xml << "          <scaling time=\"" << Number(k.time) << "\" x=\"" << Number(k.v.x) << "\" y=\""
                    << Number(k.v.y) << "\" z=\"" << Number(k.v.z) << "\"/>\n";
            xml << "        </scalings>\n      </channel>\n";
        }
        xml << "    </animation>\n";
    }
    xml << "  </animations>\n</model>\n";
    return xml.str();
}

// ---- binary form -------------------------------------------------------------------------------

class Bytes
{
  public:
    void Int(int32_t value)
    {
        // The lowest byte goes first whatever the byte order of the machine that runs this, so
        // 0x01020304 is stored as 04 03 02 01. Converting to unsigned first keeps the shifts well
        // defined for negative values.
        const uint32_t u = uint32_t(value);
        for (int i = 0; i < 4; ++i)
            _bytes.push_back(char((u >> (8 * i)) & 0xFF));
    }
    void Float(float value)
    {
        // The same value the XML text gives, so both forms load alike.
        value = std::strtof(Number(value).c_str(), nullptr);
        int32_t bits;
        // Copying the bytes is the permitted way to read a float's bit pattern as an integer; a
        // pointer cast would break the aliasing rules.
        std::memcpy(&bits, &value, sizeof(bits));
        Int(bits);
    }
    // The length in bytes comes first and no terminator follows, so an empty string takes just the
    // four bytes of its zero length.
    void String(const std::string& text)
    {
        Int(int32_t(text.size()));
        _bytes += text;
    }
    // The parameter type is written as struct Matrix because this method's name hides the type
    // inside the class. All 16 elements are written, zeros included, as a missing one would shift
    // everything after it.
    void Matrix(const struct Matrix& m)
    {
        for (float f : m.m)
            Float(f);
    }
    const std::string& Get() const { return _bytes; }

  private:
    std::string _bytes;
};

// Writes a node ahead of its children, with a count before each list, so that a reader can rebuild
// the tree by the same recursion.
void BinaryNode(Bytes& b, const Node& node)
{
    b.String(node.name);
    b.Matrix(node.matrix);
    b.Int(int32_t(node.meshes.size()));
    for (const std::string& mesh : node.meshes)
        b.String(mesh);
    b.Int(int32_t(node.children.size()));
    for (const Node& child : node.children)
        BinaryNode(b, child);
}

std::string ToBinary(const Model& model)
{
    // The format has no field names or markers, so the order of the calls below is the format
    // itself. Adding, dropping or moving one needs the same change in the reader.
    Bytes b;
    b.Int(1);
    b.String(model.name);
    b.Int(int32_t(model.materials.size()));
    for (const Material& m : model.materials)
    {
        b.String(m.name);
        b.String(m.texture);
        for (float f : m.diffuse)
            b.Float(f);
        for (float f : m.specular)
            b.Float(f);
        b.Float(m.power);
        for (float f : m.emissive)
            b.Float(f);
    }
    b.Int(int32_t(model.meshes.size()));
    for (const Mesh& mesh : model.meshes)
    {
        b.String(mesh.name);
        b.String(mesh.material);
        // The three counts stand together ahead of the data, unlike the other lists, where a count
        // is directly followed by its items. Faces are counted in triangles, so three indices
        // follow for each one counted.
        b.Int(int32_t(mesh.vertices.size()));
        b.Int(int32_t(mesh.faces.size() / 3));
        b.Int(int32_t(mesh.bones.size()));
        for (const Vertex& v : mesh.vertices)
        {
            for (float f : {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.tu, v.tv})
                b.Float(f);
        }
        for (int index : mesh.faces)
            b.Int(index);
        for (const Bone& bone : mesh.bones)
        {
            b.String(bone.node);
            b.Matrix(bone.offset);
            b.Int(int32_t(bone.weights.size()));
            for (const auto& w : bone.weights)
            {
                b.Int(w.first);
                b.Float(w.second);
            }
        }
    }
    b.Int(int32_t(model.roots.size()));
    for (const Node& root : model.roots)
        BinaryNode(b, root);
    b.Int(int32_t(model.animations.size()));
    for (const Animation& a : model.animations)
    {
        b.String(a.name);
        b.Float(a.duration);
        b.Float(a.ticksPerSecond);
        b.Int(int32_t(a.channels.size()));
        for (const Channel& c : a.channels)
        {
            b.String(c.node);
            b.Int(int32_t(c.positions.size()));
            for (const PositionKey& k : c.positions)
                for (float f : {k.time, k.v.x, k.v.y, k.v.z})
                    b.Float(f);
            b.Int(int32_t(c.rotations.size()));
            for (const RotationKey& k : c.rotations)
                for (float f : {k.time, k.q.x, k.q.y, k.q.z, k.q.w})
                    b.Float(f);
            b.Int(int32_t(c.scalings.size()));
            for (const PositionKey& k : c.scalings)
                for (float f : {k.time, k.v.x, k.v.y, k.v.z})
                    b.Float(f);
            // Written for every channel after its scalings, with no data behind it. It is part of
            // the layout, so the next channel starts after these four bytes.
            b.Int(0);
        }
    }
    return b.Get();
}
} // namespace

namespace
{
// Changes the three translation elements and leaves the rotation block alone; scaling that block
// too would apply the factor again at every level of the hierarchy.
void ScaleTranslation(Matrix& m, float s)
{
    for (int i = 12; i < 15; ++i)
        m.m[i] *= s;
}

// Translations are relative to the parent, so scaling each one once scales every position in the
// tree by s: -0.3 * s + 0.2 * s gives -0.1 * s.
void ScaleNode(Node& node, float s)
{
    ScaleTranslation(node.matrix, s);
    for (Node& child : node.children)
        ScaleNode(child, s);
}

// Lengths times s: points, the translations of the nodes, the bones' offsets and the position
// keys; rotations and scalings keep.
void ScaleModel(Model& model, float s)
{
    // Points and bone offsets must change by the same factor, or the body would no longer fit its
    // bones at rest. Normals are directions and stay as they are.
    for (Mesh& mesh : model.meshes)
    {
        for (Vertex& v : mesh.vertices)
            v.position = Vec3{v.position.x * s, v.position.y * s, v.position.z * s};
        for (Bone& bone : mesh.bones)
            ScaleTranslation(bone.offset, s);
    }
    for (Node& root : model.roots)
        ScaleNode(root, s);
    // Position keys hold the full rest translation of their node, so they have to grow with the
    // node matrices; otherwise a part would jump towards its parent when an animation starts.
    for (Animation& a : model.animations)
        for (Channel& c : a.channels)
            for (PositionKey& k : c.positions)
                k.v = Vec3{k.v.x * s, k.v.y * s, k.v.z * s};
}
} // namespace

// Builds each fish of the catalogue, scales it once and writes both forms from that same model, so
// they cannot drift apart. The fish's name becomes the file name, so two fishes with one name
// would share a path; the binary file ends in ".xml.bin".
void WriteModels(Output& out)
{
    for (const FishSpec& f : Fishes())
    {
        Model model = BuildFish(f);
        // The fish's path sets the whole transform of the model's root, so the model is written
        // in tank units: a description's scaling would be replaced on the first update.
        ScaleModel(model, FISH_MODEL_UNITS);
        const std::string path = std::string("models/fish/") + f.name + ".xml";
        out.Write(path, ToXml(model));
        out.Write(path + ".bin", ToBinary(model));
    }
}

} // namespace Content
