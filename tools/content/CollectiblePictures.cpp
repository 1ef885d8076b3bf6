// The tank's collectibles: the coin, shell and star models (plain lit meshes without a skeleton),
// the soft shadow under a falling collectible, the pick masks of coins and stars, and the arrow of
// the first stars' hint.
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>

#include <cmath>
#include <sstream>
#include <vector>

namespace Content
{
namespace
{
const float PI = 3.14159265358979f;

struct Point3
{
    float x, y, z;
};

// Collects loose triangles that ModelXml later writes out. The two point vectors grow in step, so
// one index names both a position and its normal, and faces holds three such indices per triangle.
// Corners are not shared between triangles, which lets neighbouring facets keep different normals
// at the same point.
struct MeshBuilder
{
    std::vector<Point3> positions, normals;
    std::vector<int> faces;

    void Triangle(Point3 a, Point3 b, Point3 c, Point3 n)
    {
        // Read before the corners go in, so the indices point at this triangle's own vertices: the
        // second triangle of an empty builder gets 3, 4 and 5.
        const int base = int(positions.size());
        for (const Point3& p : {a, b, c})
        {
            positions.push_back(p);
            normals.push_back(n);
        }
        faces.insert(faces.end(), {base, base + 1, base + 2});
    }
    // A flat outline extruded along z: front and back faces fanned from the centre, and the rim.
    void Prism(const std::vector<std::pair<float, float>>& outline, Point3 centre, float depth)
    {
        const float zf = centre.z + depth / 2.0f, zb = centre.z - depth / 2.0f;
        const size_t n = outline.size();
        for (size_t i = 0; i < n; ++i)
        {
            const auto& p = outline[i];
            // The modulo joins the last point to the first, so an outline is passed without
            // repeating its start.
            const auto& q = outline[(i + 1) % n];
            const Point3 pf{p.first, p.second, zf}, qf{q.first, q.second, zf};
            const Point3 pb{p.first, p.second, zb}, qb{q.first, q.second, zb};
            Triangle({centre.x, centre.y, zf}, pf, qf, {0, 0, 1});
            // The corners are swapped against the front face, because the back is seen from the
            // other side.
            Triangle({centre.x, centre.y, zb}, qb, pb, {0, 0, -1});
            // The edge from p to q turned by a right angle. It points outward when the outline
            // runs counter-clockwise: p = (1, 0) and q = (0, 1) give (1, 1), scaled to about
            // (0.707, 0.707). Two equal points keep a zero normal instead of dividing by zero.
            float nx = q.second - p.second, ny = p.first - q.first;
            const float length = std::sqrt(nx * nx + ny * ny);
            if (length > 0.0f)
            {
                nx /= length;
                ny /= length;
            }
            // Each rim side is a quad split into two triangles with one common normal, so it
            // shades as a flat strip.
            Triangle(pf, pb, qb, {nx, ny, 0});
            Triangle(pf, qb, qf, {nx, ny, 0});
        }
    }
    // A faceted outline: front and back rise to a point over the centre (by the bevel), each facet
    // with its own normal, so that the light shades the faces as on a cut gem; the rim as in a
    // prism.
    void Faceted(const std::vector<std::pair<float, float>>& outline, Point3 centre, float depth, float bevel)
    {
        const float zf = centre.z + depth / 2.0f, zb = centre.z - depth / 2.0f;
        // The bevel comes on top of the depth. With the star's depth 0.4 and bevel 0.45 the rim
        // lies at z = ±0.2 and the tips at ±0.65 around the centre.
        const Point3 tipFront{centre.x, centre.y, zf + bevel}, tipBack{centre.x, centre.y, zb - bevel};
        const size_t n = outline.size();
        for (size_t i = 0; i < n; ++i)
        {
            const auto& p = outline[i];
            const auto& q = outline[(i + 1) % n];
            const Point3 pf{p.first, p.second, zf}, qf{q.first, q.second, zf};
            const Point3 pb{p.first, p.second, zb}, qb{q.first, q.second, zb};
            // Normal gets the corners in the same order as Triangle, so the winding and the normal
            // of a facet agree; change both together.
            Triangle(tipFront, pf, qf, Normal(tipFront, pf, qf));
            Triangle(tipBack, qb, pb, Normal(tipBack, qb, pb));
            float nx = q.second - p.second, ny = p.first - q.first;
            const float length = std::sqrt(nx * nx + ny * ny);
            if (length > 0.0f)
            {
                nx /= length;
                ny /= length;
            }
            Triangle(pf, pb, qb, {nx, ny, 0});
            Triangle(pf, qb, qf, {nx, ny, 0});
        }
    }
    // A coin: a rim ring that slopes outward round a face slightly sunk in it, on both sides.
    void Coin(float radius, Point3 centre, float depth, int segments)
    {
        // For the coin written below (radius 4.6, depth 1.2) the faces lie around z = ±0.6 and the
        // raised ring starts at radius 3.588.
        const float zf = centre.z + depth / 2.0f, zb = centre.z - depth / 2.0f, inner = radius * 0.78f;
        const float sink = depth * 0.18f;
        for (int i = 0; i < segments; ++i)
        {
            const float a = 2.0f * 3.14159265f * float(i) / float(segments);
            const float b = 2.0f * 3.14159265f * float(i + 1) / float(segments);
            // The outer edge sits a tenth of the depth below the ring's inner edge, 0.48 against
            // 0.6 for the coin below, which gives the ring its outward slope.
            const Point3 oa{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), zf - depth * 0.1f};
            const Point3 ob{centre.x + radius * std::cos(b), centre.y + radius * std::sin(b), zf - depth * 0.1f};
            const Point3 ia{centre.x + inner * std::cos(a), centre.y + inner * std::sin(a), zf};
            const Point3 ib{centre.x + inner * std::cos(b), centre.y + inner * std::sin(b), zf};
            const Point3 fa{ia.x, ia.y, zf - sink}, fb{ib.x, ib.y, zf - sink};
            // The middle is sunk by only 0.6 of the face's border, so the face is a very flat cone
            // and its segments catch the light a little differently.
            const Point3 mid{centre.x, centre.y, zf - sink * 0.6f};
            // Front: the sloping rim, the rim's inner wall and the face.
            Triangle(ia, oa, ob, Normal(ia, oa, ob));
            Triangle(ia, ob, ib, Normal(ia, ob, ib));
            Triangle(fa, ia, ib, Normal(fa, ia, ib));
            Triangle(fa, ib, fb, Normal(fa, ib, fb));
            Triangle(mid, fa, fb, Normal(mid, fa, fb));
            // Back: the same, mirrored in z.
            const auto M = [&](Point3 p) { return Point3{p.x, p.y, 2.0f * centre.z - p.z}; };
            // Mirroring in z reverses the turning sense of a triangle, so the last two corners are
            // exchanged to keep the computed normal pointing away from the coin.
            Triangle(M(ia), M(ob), M(oa), Normal(M(ia), M(ob), M(oa)));
            Triangle(M(ia), M(ib), M(ob), Normal(M(ia), M(ib), M(ob)));
            Triangle(M(fa), M(ib), M(ia), Normal(M(fa), M(ib), M(ia)));
            Triangle(M(fa), M(fb), M(ib), Normal(M(fa), M(fb), M(ib)));
            Triangle(M(mid), M(fb), M(fa), Normal(M(mid), M(fb), M(fa)));
            // The edge.
            const Point3 ea{oa.x, oa.y, zb + depth * 0.1f}, eb{ob.x, ob.y, zb + depth * 0.1f};
            // The angle halfway along the segment gives its strip of the edge one outward normal.
            const float na = (a + b) / 2.0f;
            Triangle(oa, ea, eb, {std::cos(na), std::sin(na), 0});
            Triangle(oa, eb, ob, {std::cos(na), std::sin(na), 0});
        }
    }
    // The cross product of the sides a-b and a-c: it points towards the viewer who sees a, b, c
    // counter-clockwise. A triangle without area returns the zero vector rather than NaN.
    static Point3 Normal(Point3 a, Point3 b, Point3 c)
    {
        const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (length > 0.0f)
        {
            nx /= length;
            ny /= length;
            nz /= length;
        }
        return {nx, ny, nz};
    }
};

// The model's skin is a texture of the registry: a soft metallic gradient of its colour.
std::string ModelXml(const std::string& name, const MeshBuilder& mesh, float r, float g, float b)
{
    // Must equal the id under which WriteCollectibles registers the skin: the name "coin" refers
    // to "Collectible_coin_skin".
    const std::string skin = "Collectible_" + name + "_skin";
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<model name=\"" << name << "\">\n  <materials>\n"
        << "    <material id=\"body\">\n      <diffuse r=\"" << Number(r) << "\" g=\"" << Number(g) << "\" b=\""
        << Number(b) << "\" a=\"1\"/>\n      <specular r=\"1\" g=\"1\" b=\"1\" power=\"24\"/>\n"
        << "      <emissive r=\"" << Number(r * 0.35f) << "\" g=\"" << Number(g * 0.35f) << "\" b=\""
        << Number(b * 0.35f) << "\"/>\n      <texture name=\"" << skin << "\"/>\n    </material>\n  </materials>\n"
        << "  <meshes>\n"
        << "    <mesh id=\"" << name << "_mesh\" material=\"body\">\n      <vertices count=\"" << mesh.positions.size()
        << "\">\n";
    // All vertices take the same texture coordinate, the middle of the skin, so the shading across
    // a model comes from the normals and not from the texture's layout.
    for (size_t i = 0; i < mesh.positions.size(); ++i)
    {
        const Point3& p = mesh.positions[i];
        const Point3& n = mesh.normals[i];
        xml << "        <vertex x=\"" << Number(p.x) << "\" y=\"" << Number(p.y) << "\" z=\"" << Number(p.z)
            << "\" nx=\"" << Number(n.x) << "\" ny=\"" << Number(n.y) << "\" nz=\"" << Number(n.z)
            << "\" tu=\"0.5\" tv=\"0.5\"/>\n";
    }
    xml << "      </vertices>\n      <faces count=\"" << mesh.faces.size() / 3 << "\">\n";
    // The indices are written in the order Triangle stored them, which carries the winding into
    // the model.
    for (size_t i = 0; i + 2 < mesh.faces.size(); i += 3)
        xml << "        <face a=\"" << mesh.faces[i] << "\" b=\"" << mesh.faces[i + 1] << "\" c=\"" << mesh.faces[i + 2]
            << "\"/>\n";
    xml << "      </faces>\n    </mesh>\n  </meshes>\n  <node name=\"root\">\n"
        << "    <matrix _11=\"1\" _22=\"1\" _33=\"1\" _44=\"1\"/>\n    <mesh ref=\"" << name << "_mesh\"/>\n"
        << "  </node>\n  <animations>\n  </animations>\n</model>\n";
    return xml.str();
}

// Points run counter-clockwise with y upward, starting at angle zero; the start is not repeated at
// the end, since the users of an outline close it themselves.
std::vector<std::pair<float, float>> Circle(float cx, float cy, float radius, int segments)
{
    std::vector<std::pair<float, float>> outline;
    for (int i = 0; i < segments; ++i)
    {
        const float a = 2.0f * PI * float(i) / float(segments);
        outline.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return outline;
}

// A scallop: a fan of ribs whose rim waves, narrowing to a hinge at the bottom.
std::vector<std::pair<float, float>> Scallop(float cx, float cy, float radius)
{
    std::vector<std::pair<float, float>> outline;
    const int segments = 28;
    for (int i = 0; i <= segments; ++i)
    {
        // The fan spans 9 to 171 degrees, leaving the bottom open for the hinge.
        const float a = PI * 0.05f + PI * 0.9f * float(i) / float(segments);
        // The radius swings between 0.84 and 1.0 of the full one. The cosine advances by a quarter
        // of pi per step, so a rib takes eight steps and the 28 steps hold three and a half waves.
        const float r = radius * (0.92f + 0.08f * std::cos(float(i) * PI * 7.0f / float(segments)));
        // The arc is moved down by 0.35 of the radius: for the shell below (cy 1.8, radius 6.4)
        // its centre lands at y = -0.44 and the hinge at y = -2.68.
        outline.push_back({cx + r * std::cos(a), cy + r * std::sin(a) - radius * 0.35f});
    }
    outline.push_back({cx - radius * 0.22f, cy - radius * 0.7f});
    outline.push_back({cx + radius * 0.22f, cy - radius * 0.7f});
    std::reverse(outline.begin(), outline.end());
    return outline;
}

std::vector<std::pair<float, float>> Star(float cx, float cy, float outer, float inner)
{
    std::vector<std::pair<float, float>> outline;
    for (int i = 0; i < 10; ++i)
    {
        // Ten points 36 degrees apart, beginning at +y. Even ones are tips on the outer radius and
        // odd ones are notches on the inner, so the outline alternates all the way round.
        const float a = PI / 2.0f + PI * float(i) / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        outline.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return outline;
}

// Coverage of a point inside a polygon outline (even-odd), four samples per pixel.
float Coverage(const std::vector<std::pair<float, float>>& outline, float x, float y)
{
    // Counts how many of the four samples lie inside, so the result is 0, 0.25, 0.5, 0.75 or 1.
    // The direction of the outline does not matter here, and an empty outline gives 0.
    int inside = 0;
    for (float sy : {0.25f, 0.75f})
        for (float sx : {0.25f, 0.75f})
        {
            const float px = x + sx, py = y + sy;
            bool odd = false;
            for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
            {
                const auto& a = outline[i];
                const auto& b = outline[j];
                // An edge counts only if its ends lie on different sides of the sample's row. This
                // skips horizontal edges, which would divide by zero, and counts a corner shared
                // by two edges once when the outline passes through the row there.
                if ((a.second > py) != (b.second > py) &&
                    px < (b.first - a.first) * (py - a.second) / (b.second - a.second) + a.first)
                    odd = !odd;
            }
            inside += odd ? 1 : 0;
        }
    return float(inside) / 4.0f;
}

Picture Shape(int w, int h, const std::vector<std::pair<float, float>>& outline, uint32_t argb)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // On the blank picture Blend keeps the colour as given and turns the coverage into
            // alpha: a pixel with one sample of four inside gets the full colour with alpha 64.
            const float c = Coverage(outline, float(x), float(y));
            if (c > 0.0f)
                p.Blend(x, y, argb, c);
        }
    return p;
}

Picture SoftShadow(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Distances are measured from pixel centres and scaled by half the width and half the
            // height, so the shadow is an ellipse that fills the picture.
            const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
            // Falls from 1 in the middle to 0 on the ellipse; the corners would go negative and
            // are clamped.
            const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            // Squaring the falloff fades the border softly: halfway out the alpha is 55. No pixel
            // centre lies exactly in the middle of a 64 by 32 picture, so the peak there is 204
            // rather than 220. Set writes the colour even where the alpha is zero.
            p.Set(x, y, uint32_t(uint8_t(220.0f * a * a)) << 24 | 0x0A1420u);
        }
    return p;
}

Picture Skin(uint32_t rgb)
{
    Picture p(32, 32);
    // The diagonal x + y = 31 keeps the pure colour, and the mix with white grows to 45 percent in
    // the first and last corners. The colour comes without alpha, so it is made opaque first.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            p.Set(x, y, Mix(0xFF000000u | rgb, 0xFFFFFFFFu, 0.45f * std::fabs(float(x + y) / 31.0f - 1.0f)));
    return p;
}

// Writes the picture and registers it in one step. The registered path has no extension, while
// WritePng adds ".png" to the file's name. The entry follows the write, so a write that throws
// registers nothing.
void Add(Output& out, const std::string& id, const Picture& picture, bool hitMask)
{
    const std::string path = "textures/tank/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Common", hitMask});
}
} // namespace

// Writes the three models first and then the textures, among them the skins the models refer to by
// name. A failing write throws and leaves the remaining files unwritten.
void WriteCollectibles(Output& out)
{
    MeshBuilder coin;
    // The centre is raised to y = 3.79, so the coin reaches from y = -0.81 to 8.39 in its model
    // space.
    coin.Coin(4.6f, {0.0f, 3.79f, 0.0f}, 1.2f, 32);
    out.Write("models/collectibles/coin.xml", ModelXml("coin", coin, 1.0f, 0.78f, 0.18f));
    MeshBuilder shell;
    shell.Prism(Scallop(0.0f, 1.8f, 6.4f), {0.0f, 1.2f, 0.0f}, 1.6f);
    out.Write("models/collectibles/shell.xml", ModelXml("shell", shell, 1.0f, 0.62f, 0.66f));
    MeshBuilder star;
    // The tank draws the star 22 times its model: about 80 pixels across, the size of the
    // experience panel's star.
    star.Faceted(Star(0.0f, 1.7f, 1.8f, 0.78f), {0.0f, 1.7f, 0.0f}, 0.4f, 0.45f);
    out.Write("models/collectibles/star.xml", ModelXml("star", star, 1.0f, 0.82f, 0.28f));

    // These ids are built again in ModelXml from the model's name; renaming one side alone breaks
    // the reference.
    Add(out, "Collectible_coin_skin", Skin(0xF6C838u), false);
    Add(out, "Collectible_shell_skin", Skin(0xF4A8A8u), false);
    Add(out, "Collectible_star_skin", Skin(0xFFD24Au), false);
    Add(out, "SpongePanelXpStarShadow", SoftShadow(64, 32), false);
    // The masks are registered with the hit flag set, unlike the other textures here. Their shapes
    // stay one or two pixels inside the 64 pixel square.
    Add(out, "CoinMask", Shape(64, 64, Circle(32.0f, 32.0f, 30.0f, 48), 0xFFFFFFFFu), true);
    Add(out, "XpStarMask", Shape(64, 64, Star(32.0f, 32.0f, 31.0f, 13.0f), 0xFFFFFFFFu), true);
    // Picture rows count downward, so the tip at (16, 2) is at the top. The head spans columns 2
    // to 30 and the shaft columns 11 to 21, both centred on column 16.
    const std::vector<std::pair<float, float>> arrow = {{16, 2},  {30, 20}, {21, 20}, {21, 46},
                                                        {11, 46}, {11, 20}, {2, 20}};
    Add(out, "TutorialArrowUp", Shape(32, 48, arrow, 0xFFFFD040u), false);
}

} // namespace Content
