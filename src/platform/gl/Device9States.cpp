// The fixed-function states: render states, transforms and the viewport, texture stages and
// samplers, lights, the material and clip planes, and how each reaches GL.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/Device9State.h"

namespace Platform
{

// ---- render states

HRESULT9 Device9::SetRenderState(RenderState9 state, uint32_t value)
{
    // The bound is checked before the state indexes the table, so an unknown state changes nothing
    // and flushes nothing.
    if (state >= D3DRS_MAX)
        return D3DERR_INVALIDCALL;
    // GL holds every state as the table does (all are applied at creation and reset).
    if (_s->renderStates[state] == value)
        return D3D_OK;
    // Unlit fixed-function meshes may each keep their own texture factor (an untextured material's
    // colour): AppendToBatch tells whether the next mesh's can go with those gathered so far.
    const State::Batch& batch = _s->batch;
    // Gathered draws have not reached GL yet, so they must be drawn under the old value before it
    // changes. The one exception is the texture factor while an open batch is unlit and fixed
    // function. With lighting on or a program in the batch, a new factor flushes as well.
    if (state != D3DRS_TEXTUREFACTOR || !batch.isOpen || batch.program || _s->renderStates[D3DRS_LIGHTING])
        FlushBatch();
    // The table is written before the call below because ApplyRenderState takes no value and reads
    // it back from the table. States that reach GL together also find their partners there.
    _s->renderStates[state] = value;
    ApplyRenderState(state);
    return D3D_OK;
}

uint32_t Device9::GetRenderState(RenderState9 state) const
{
    // An out-of-range state reads as 0, which a caller cannot tell from a state that holds 0.
    return state < D3DRS_MAX ? _s->renderStates[state] : 0;
}

// Sends one state from the table to GL, or marks as dirty the group that ApplyStages or
// ApplyTransforms sends before a draw. It does not compare with what GL holds; SetRenderState
// filters out repeated values before calling it.
void Device9::ApplyRenderState(RenderState9 state)
{
    const uint32_t* rs = _s->renderStates;
    uint32_t value = rs[state];
    // States that are plain on/off switches in GL are found in a table and finish here; any
    // non-zero value counts as on.
    if (const EnableStateEntry* e = FindEnableState(state))
    {
        if (value)
            glEnable(e->capability);
        else
            glDisable(e->capability);
        // The next ApplyTransforms then sends the lights again and, since that sets materialDirty,
        // checks the material too.
        if (state == D3DRS_LIGHTING)
            _s->lightsDirty = true;
        return;
    }
    switch (state)
    {
    case D3DRS_ZWRITEENABLE:
        glDepthMask(value ? GL_TRUE : GL_FALSE);
        break;
    case D3DRS_ZFUNC:
        // A value with no GL counterpart maps to 0 and leaves GL's current depth function in
        // place.
        if (GLenum f = MapValue(COMPARE_FUNCS, COMPARE_FUNC_COUNT, value))
            glDepthFunc(f);
        break;
    case D3DRS_ALPHAREF:
    // GL takes the function and the reference in one call, so a change of either sends both. Only
    // the low byte of the reference counts: 0x80 becomes 128 / 255, about 0.502.
    case D3DRS_ALPHAFUNC:
        if (GLenum f = MapValue(COMPARE_FUNCS, COMPARE_FUNC_COUNT, rs[D3DRS_ALPHAFUNC]))
            glAlphaFunc(f, float(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
        break;
    case D3DRS_CULLMODE:
        // Rows drawn top first turn D3D's clockwise into GL's counter-clockwise; the window's
        // bottom-first rows keep it.
        if (value == D3DCULL_CW || value == D3DCULL_CCW)
        {
            glEnable(GL_CULL_FACE);
            // The comparison covers four cases: CW with top-first rows and CCW with bottom-first
            // rows cull GL_FRONT, the other two cull GL_BACK. The answer depends on TopFirstRows
            // at this moment, so a change of row order requires this state to be applied again.
            glCullFace((value == D3DCULL_CW) == TopFirstRows() ? GL_FRONT : GL_BACK);
        }
        else
            glDisable(GL_CULL_FACE);
        break;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_SRCBLENDALPHA:
    case D3DRS_DESTBLENDALPHA:
    case D3DRS_SEPARATEALPHABLENDENABLE:
    case D3DRS_BLENDOP:
        // The factors, the separate-alpha switch and the operation depend on one another in GL's
        // calls, so a change of any one sends the whole group.
        ApplyBlend();
        break;
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGVERTEXMODE:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
        ApplyFog();
        break;
    case D3DRS_COLORWRITEENABLE:
        // Bits 0 to 3 stand for red, green, blue and alpha: a value of 7 writes the colour and
        // leaves the target's alpha alone.
        glColorMask(value & 1 ? GL_TRUE : GL_FALSE, value & 2 ? GL_TRUE : GL_FALSE, value & 4 ? GL_TRUE : GL_FALSE,
                    value & 8 ? GL_TRUE : GL_FALSE);
        break;
    case D3DRS_CLIPPLANEENABLE:
        // Bit i switches plane i, so 5 enables planes 0 and 2 and disables the others. The plane
        // equations themselves are sent by ApplyTransforms.
        for (int i = 0; i < MAX_CLIP_PLANES; ++i)
        {
            if (value & (1u << i))
                glEnable(GLenum(GL_CLIP_PLANE0 + i));
            else
                glDisable(GLenum(GL_CLIP_PLANE0 + i));
        }
        break;
    case D3DRS_TEXTUREFACTOR:
    case D3DRS_AMBIENT:
    case D3DRS_SPECULARENABLE:
        // These have no GL call of their own here. ApplyStages turns the texture factor into the
        // environment colour, while ApplyTransforms reads the ambient colour and the specular
        // switch, so both groups are marked.
        _s->stagesDirty = true;
        _s->lightsDirty = true;
        break;
    default:
        break;
    }
}

// Combines the blend states of the table into GL's factor and equation calls. While either colour
// factor is still 0 it returns without touching GL, the equation included.
void Device9::ApplyBlend()
{
    const uint32_t* rs = _s->renderStates;
    GLenum src = MapValue(BLEND_FACTORS, BLEND_FACTOR_COUNT, rs[D3DRS_SRCBLEND]);
    GLenum dst = MapValue(BLEND_FACTORS, BLEND_FACTOR_COUNT, rs[D3DRS_DESTBLEND]);
    GLenum srcA = MapValue(BLEND_FACTORS, BLEND_FACTOR_COUNT, rs[D3DRS_SRCBLENDALPHA]);
    GLenum dstA = MapValue(BLEND_FACTORS, BLEND_FACTOR_COUNT, rs[D3DRS_DESTBLENDALPHA]);
    // GL_ZERO is 0, so "unknown" is told apart by the D3D value.
    if (!rs[D3DRS_SRCBLEND] || !rs[D3DRS_DESTBLEND])
        return;
    // Separate alpha factors are used only when the switch is on and both are set; otherwise the
    // colour factors serve alpha too.
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE] && rs[D3DRS_SRCBLENDALPHA] && rs[D3DRS_DESTBLENDALPHA])
        glBlendFuncSeparate(src, dst, srcA, dstA);
    else
        glBlendFunc(src, dst);
    if (GLenum op = MapValue(BLEND_OPS, BLEND_OP_COUNT, rs[D3DRS_BLENDOP]))
        glBlendEquation(op);
}

// Sends all the fog parameters at once, whichever of them changed. Fog is not switched on or off
// here.
void Device9::ApplyFog()
{
    const uint32_t* rs = _s->renderStates;
    float color[4];
    ColorOf(rs[D3DRS_FOGCOLOR], color);
    glFogfv(GL_FOG_COLOR, color);
    // The table (per-pixel) mode takes precedence, and the vertex mode counts only when the table
    // mode is D3DFOG_NONE. GL gets a single mode for both.
    uint32_t mode = rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? rs[D3DRS_FOGTABLEMODE] : rs[D3DRS_FOGVERTEXMODE];
    GLenum glMode = MapValue(FOG_MODES, FOG_MODE_COUNT, mode);
    // With no mode set, GL still needs a valid one, so linear stands in.
    glFogi(GL_FOG_MODE, glMode ? GLint(glMode) : GL_LINEAR);
    // Render states are 32-bit integers, and these three carry the bit pattern of a float:
    // 0x3F800000 is 1.0. A numeric cast would give about 1.07e9 instead, hence FloatOf.
    glFogf(GL_FOG_START, FloatOf(rs[D3DRS_FOGSTART]));
    glFogf(GL_FOG_END, FloatOf(rs[D3DRS_FOGEND]));
    glFogf(GL_FOG_DENSITY, FloatOf(rs[D3DRS_FOGDENSITY]));
}

// ---- transforms and viewport

HRESULT9 Device9::SetTransform(uint32_t state, const D3DMATRIX9& matrix)
{
    // The state is the direct index into the table, so the bound must hold before the comparison
    // below reads it.
    if (state >= State::Transforms::COUNT)
        return D3DERR_INVALIDCALL;
    // The same matrix again (a model's texture matrix, model after model) changes nothing.
    if (std::memcmp(_s->transforms[state].m, matrix.m, sizeof matrix.m) == 0)
        return D3D_OK;
    // The batch takes each mesh's world matrix into its vertices.
    if (state != D3DTS_WORLD)
        FlushBatch();
    // A world matrix gets here without a flush, so draws may still be gathered at this point. For
    // any other state the batch has already been drawn with the old matrix.
    _s->transforms[state] = matrix;
    _s->transformsDirty = true;
    // The cached product of view and projection is stale as soon as either factor changes.
    if (state == D3DTS_VIEW || state == D3DTS_PROJECTION)
        _s->isViewProjectionKnown = false;
    // Texture matrices are loaded by ApplyStages, not by ApplyTransforms, so it is the stages that
    // must be marked.
    if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + MAX_STAGES)
        _s->stagesDirty = true;
    // GL stores light positions and clip planes in eye space, transformed when they are given. A
    // new view therefore means giving them all again, even though their world-space values are
    // unchanged.
    if (state == D3DTS_VIEW)
        _s->lightsDirty = true;
    return D3D_OK;
}

// A state outside the table yields the identity and still returns D3D_OK, so the return value does
// not tell whether the state exists.
HRESULT9 Device9::GetTransform(uint32_t state, D3DMATRIX9* matrix) const
{
    *matrix = state < State::Transforms::COUNT ? _s->transforms[state] : Identity();
    return D3D_OK;
}

// In the row-vector convention the new matrix goes on the left and so applies before the present
// one. The result is stored through SetTransform, which brings its flush and dirty marks along and
// refuses a state outside the table.
HRESULT9 Device9::MultiplyTransform(uint32_t state, const D3DMATRIX9& matrix)
{
    D3DMATRIX9 present;
    GetTransform(state, &present);
    return SetTransform(state, Multiply(matrix, present));
}

HRESULT9 Device9::SetViewport(const D3DVIEWPORT9& viewport)
{
    // There is no comparison with the present viewport, so even the same one ends the batch.
    // ApplyTransforms later drops the GL calls that would repeat what is held.
    FlushBatch();
    _s->viewport = viewport;
    // Two things depend on the viewport: GL's own viewport and depth range, and the half-pixel
    // shift in GLProjection, which is scaled by the viewport's size.
    _s->transformsDirty = true;
    return D3D_OK;
}

HRESULT9 Device9::GetViewport(D3DVIEWPORT9* viewport) const
{
    *viewport = _s->viewport;
    return D3D_OK;
}

// Returns the projection followed by a correction matrix that takes D3D's clip space to GL's. It
// reads the viewport and the row order as well as the projection, so its result changes with any
// of the three.
D3DMATRIX9 Device9::GLProjection() const
{
    const State& s = *_s;
    const D3DVIEWPORT9& vp = s.viewport;
    const bool toWindow = !TopFirstRows();
    D3DMATRIX9 projection;
    GetTransform(D3DTS_PROJECTION, &projection);
    // D3D clip space to GL's: half-pixel shift (D3D samples pixel centres at integers), top-first
    // rows (y negated; the window keeps GL's bottom-first rows) and z from 0..1 to -1..1.
    D3DMATRIX9 fix{};
    fix.m[0] = 1.0f;
    // With top-first rows y is negated here, which also reverses the winding on screen; the
    // D3DRS_CULLMODE case makes up for that using the same TopFirstRows.
    fix.m[5] = toWindow ? 1.0f : -1.0f;
    // Together with m[14] this gives z' = 2z - w: the near plane z = 0 goes to -w and the far
    // plane z = w goes to +w.
    fix.m[10] = 2.0f;
    // The shift is multiplied by w and so survives the perspective division. At a width of 800 it
    // is 1/800 in normalised coordinates, where 2 units span 800 pixels: half a pixel. An empty
    // viewport gets no shift, which avoids dividing by zero.
    fix.m[12] = vp.Width ? 1.0f / float(vp.Width) : 0.0f;
    fix.m[13] = vp.Height ? (toWindow ? -1.0f : 1.0f) / float(vp.Height) : 0.0f;
    fix.m[14] = -1.0f;
    fix.m[15] = 1.0f;
    return Multiply(projection, fix);
}

// Brings GL's viewport, projection, lights, clip planes, material and model-view matrix up to
// date, driven by the three dirty flags. The order matters: lights and planes are given under the
// view alone, and the full model-view matrix is loaded last. GL_MODELVIEW must be the current
// matrix mode on entry, and it is again on return.
void Device9::ApplyTransforms()
{
    State& s = *_s;
    const D3DVIEWPORT9& vp = s.viewport;
    const bool toWindow = s.drawsToWindow;
    // Both flags are copied because lightsDirty is cleared halfway through, while the end of the
    // method still needs to know whether the model-view matrix was replaced.
    const bool transforms = s.transformsDirty, lights = s.lightsDirty;
    // A material of its own (mesh after mesh) needs neither the matrices nor the lights again.
    // Only what GL does not hold already is sent.
    if (transforms)
    {
        // GL measures the window's viewport from the bottom edge. With a back buffer 600 high, Y =
        // 10 and Height = 100 give 600 - 110 = 490. In other targets the rows are stored top first
        // and Y is used as it stands.
        const GLint viewport[4] = {GLint(vp.X), toWindow ? GLint(_backHeight) - GLint(vp.Y + vp.Height) : GLint(vp.Y),
                                   GLint(vp.Width), GLint(vp.Height)};
        const float depthRange[2] = {vp.MinZ, vp.MaxZ};
        if (!s.isViewportKnown || !std::equal(viewport, viewport + 4, s.heldViewport) ||
            std::memcmp(depthRange, s.heldDepthRange, sizeof depthRange) != 0)
        {
            glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
            glDepthRange(vp.MinZ, vp.MaxZ);
            std::copy(viewport, viewport + 4, s.heldViewport);
            std::memcpy(s.heldDepthRange, depthRange, sizeof depthRange);
            s.isViewportKnown = true;
        }
    }
    D3DMATRIX9 world, view;
    GetTransform(D3DTS_WORLD, &world);
    GetTransform(D3DTS_VIEW, &view);
    if (transforms)
    {
        const D3DMATRIX9 p = GLProjection();
        // The comparison is on the finished matrix, so a new world matrix, which sets the same
        // dirty flag, does not load the projection again.
        if (!s.isProjectionKnown || std::memcmp(p.m, s.heldProjection, sizeof s.heldProjection) != 0)
        {
            glMatrixMode(GL_PROJECTION);
            // No transpose is needed: a row-vector matrix stored by rows has the same memory
            // layout as GL's column-vector matrix stored by columns.
            glLoadMatrixf(p.m);
            // The later loads of the view and the model-view matrix do not set the mode
            // themselves, so it has to be put back here.
            glMatrixMode(GL_MODELVIEW);
            std::memcpy(s.heldProjection, p.m, sizeof s.heldProjection);
            s.isProjectionKnown = true;
        }
    }
    if (s.lightsDirty)
    {
        // Lights and clip planes are given in world space: GL takes them through the modelview
        // (needed only when one of them is on).
        const uint32_t enabled = s.renderStates[D3DRS_CLIPPLANEENABLE];
        bool anyLight = false;
        // A light counts only when it is enabled and has been given a type; a slot enabled but
        // never set has type 0 and stays off in GL.
        for (int i = 0; i < MAX_LIGHTS; ++i)
            anyLight = anyLight || (s.lightEnabled[i] && s.lights[i].Type != 0);
        // This overwrites the model-view matrix. The load at the end of the method puts the right
        // one back, and it runs whenever the lights were dirty.
        if (anyLight || (enabled & ((1u << MAX_CLIP_PLANES) - 1)))
            glLoadMatrixf(view.m);
        for (int i = 0; i < MAX_CLIP_PLANES; ++i)
            if (enabled & (1u << i))
            {
                GLdouble plane[4] = {s.clipPlanes[i][0], s.clipPlanes[i][1], s.clipPlanes[i][2], s.clipPlanes[i][3]};
                // GL transforms the plane by the inverse of the current model-view matrix at this
                // call, so the view must already be loaded.
                glClipPlane(GLenum(GL_CLIP_PLANE0 + i), plane);
            }
        float ambient[4];
        ColorOf(s.renderStates[D3DRS_AMBIENT], ambient);
        if (!s.isAmbientKnown || std::memcmp(ambient, s.heldAmbient, sizeof ambient) != 0)
        {
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
            std::memcpy(s.heldAmbient, ambient, sizeof ambient);
            s.isAmbientKnown = true;
        }
        for (int i = 0; i < MAX_LIGHTS; ++i)
        {
            GLenum light = GLenum(GL_LIGHT0 + i);
            if (!s.lightEnabled[i] || s.lights[i].Type == 0)
            {
                // An unknown state (-1) also differs from 0, so after GL's state has been
                // forgotten the light is switched off explicitly.
                if (s.heldLightOn[i] != 0)
                    glDisable(light);
                s.heldLightOn[i] = 0;
                continue;
            }
            const D3DLIGHT9& l = s.lights[i];
            if (s.heldLightOn[i] != 1)
                glEnable(light);
            s.heldLightOn[i] = 1;
            // Only the on/off switch of a light is remembered. Its parameters are sent on every
            // pass through here, because GL's copy of the position depends on the view as well as
            // on the light.
            glLightfv(light, GL_DIFFUSE, &l.Diffuse.r);
            float noSpecular[4] = {0, 0, 0, 0};
            glLightfv(light, GL_SPECULAR, s.renderStates[D3DRS_SPECULARENABLE] ? &l.Specular.r : noSpecular);
            glLightfv(light, GL_AMBIENT, &l.Ambient.r);
            if (l.Type == D3DLIGHT_DIRECTIONAL)
            {
                // D3D gives the direction in which the light travels; GL wants the direction
                // towards the light, with w = 0 marking it as infinitely far. Light shining
                // straight down, (0, -1, 0), becomes (0, 1, 0, 0).
                float position[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.0f};
                glLightfv(light, GL_POSITION, position);
                // The slot may have held a spot or point light before, and GL keeps its old
                // parameters. The cutoff of 180 and the constant attenuation of 1 undo them.
                glLightf(light, GL_SPOT_CUTOFF, 180.0f);
                glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
                glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
                glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
            }
            else
            {
                float position[4] = {l.Position.x, l.Position.y, l.Position.z, 1.0f};
                glLightfv(light, GL_POSITION, position);
                glLightf(light, GL_CONSTANT_ATTENUATION, l.Attenuation0);
                glLightf(light, GL_LINEAR_ATTENUATION, l.Attenuation1);
                glLightf(light, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
                if (l.Type == D3DLIGHT_SPOT)
                {
                    // Unlike a directional light's, this direction is not negated: GL's spot
                    // direction also points away from the light.
                    glLightfv(light, GL_SPOT_DIRECTION, &l.Direction.x);
                    // Phi is the full cone in radians, GL's cutoff the half angle in degrees: Phi
                    // = 1.0 gives 0.5 * 57.29578, about 28.6. Apart from the special value 180, GL
                    // accepts nothing above 90.
                    glLightf(light, GL_SPOT_CUTOFF, std::min(90.0f, l.Phi * 0.5f * 57.29578f));
                    glLightf(light, GL_SPOT_EXPONENT, std::min(128.0f, std::max(0.0f, l.Falloff)));
                }
                else
                    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
            }
        }
        s.lightsDirty = false;
        // The material's specular colour depends on D3DRS_SPECULARENABLE, which reports its change
        // through lightsDirty, so the material has to be looked at again too.
        s.materialDirty = true;
    }
    if (s.materialDirty)
    {
        // Diffuse, ambient, specular, emission and shininess, as GL takes them.
        const D3DMATERIAL9& m = s.material;
        const float noSpecular[4] = {0, 0, 0, 1};
        const float* specular = s.renderStates[D3DRS_SPECULARENABLE] ? &m.Specular.r : noSpecular;
        float material[17];
        std::copy(&m.Diffuse.r, &m.Diffuse.r + 4, material);
        std::copy(&m.Ambient.r, &m.Ambient.r + 4, material + 4);
        std::copy(specular, specular + 4, material + 8);
        std::copy(&m.Emissive.r, &m.Emissive.r + 4, material + 12);
        // GL rejects a shininess outside 0 to 128, so the power is clamped to that range.
        material[16] = std::min(128.0f, std::max(0.0f, m.Power));
        // While vertex colours stand for the diffuse colour, GL's own follows them.
        if (s.colorMaterial == 1 || !s.isMaterialKnown)
        {
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material);
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material + 4);
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material + 8);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, material + 12);
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material[16]);
        }
        else
        {
            static const GLenum names[4] = {GL_DIFFUSE, GL_AMBIENT, GL_SPECULAR, GL_EMISSION};
            // The first 16 floats are four colours of four, in the order of names, so entry k
            // starts at 4 * k. A mesh that differs only in its diffuse colour costs one call.
            for (int k = 0; k < 4; ++k)
                if (std::memcmp(material + 4 * k, s.heldMaterial + 4 * k, 4 * sizeof(float)) != 0)
                    glMaterialfv(GL_FRONT_AND_BACK, names[k], material + 4 * k);
            if (material[16] != s.heldMaterial[16])
                glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material[16]);
        }
        std::copy(material, material + 17, s.heldMaterial);
        // While colour-material is on, GL's diffuse colour is no longer the one sent, so the copy
        // cannot be relied on. Leaving it unknown makes the next change send all five values.
        s.isMaterialKnown = s.colorMaterial != 1;
        s.materialDirty = false;
    }
    // The lights were given through the view alone.
    if (transforms || lights)
    {
        // World comes first, then view, in the row-vector order. This load is also needed when
        // only the lights were dirty, since the view may have been loaded over it.
        const D3DMATRIX9 modelView = Multiply(world, view);
        glLoadMatrixf(modelView.m);
    }
    s.transformsDirty = false;
}

// ---- texture stages

HRESULT9 Device9::SetTexture(uint32_t stage, Texture9* texture)
{
    if (stage >= MAX_STAGES)
        return D3DERR_INVALIDCALL;
    // A deleted texture leaves its stages (and marks them dirty), so the same pointer is the same
    // GL texture.
    if (_s->textures[stage] != texture)
    {
        // Gathered draws still refer to the texture through the device's state, so they are drawn
        // before the pointer is replaced. A null texture is accepted and clears the stage.
        FlushBatch();
        _s->stagesDirty = true;
    }
    _s->textures[stage] = texture;
    return D3D_OK;
}

Texture9* Device9::GetTexture(uint32_t stage) const
{
    return stage < MAX_STAGES ? _s->textures[stage] : nullptr;
}

HRESULT9 Device9::SetSamplerState(uint32_t stage, SamplerState9 state, uint32_t value)
{
    if (stage >= MAX_STAGES || state >= D3DSAMP_MAX)
        return D3DERR_INVALIDCALL;
    if (_s->samplers[stage][state] != value)
    {
        // The flush has to come before the new value is stored, or the gathered meshes would be
        // drawn with it.
        FlushBatch();
        _s->stagesDirty = true;
    }
    _s->samplers[stage][state] = value;
    return D3D_OK;
}

uint32_t Device9::GetSamplerState(uint32_t stage, SamplerState9 state) const
{
    return stage < MAX_STAGES && state < D3DSAMP_MAX ? _s->samplers[stage][state] : 0;
}

HRESULT9 Device9::SetTextureStageState(uint32_t stage, TextureStageState9 state, uint32_t value)
{
    if (stage >= MAX_STAGES || state >= D3DTSS_MAX)
        return D3DERR_INVALIDCALL;
    if (_s->stages[stage][state] != value)
    {
        FlushBatch();
        // Nothing is sent yet: ApplyStages translates operations, arguments, coordinate source and
        // transform flags together, so several changes before a draw cost one pass.
        _s->stagesDirty = true;
    }
    _s->stages[stage][state] = value;
    return D3D_OK;
}

uint32_t Device9::GetTextureStageState(uint32_t stage, TextureStageState9 state) const
{
    return stage < MAX_STAGES && state < D3DTSS_MAX ? _s->stages[stage][state] : 0;
}

namespace
{

// The slot of a texture environment parameter in what a unit holds (-1: not one kept).
int EnvSlot(GLenum name)
{
    // The 17 slots are the mode (0), the two combine operations (1, 2), the two scales (3, 4),
    // then in threes the RGB sources (5), alpha sources (8), RGB operands (11) and alpha operands
    // (14). GL_SRC1_ALPHA, for example, lands in 8 + 1 = 9. The ranges work because GL numbers the
    // three names of each group consecutively, and ENV_SLOTS must match the layout.
    switch (name)
    {
    case GL_TEXTURE_ENV_MODE:
        return 0;
    case GL_COMBINE_RGB:
        return 1;
    case GL_COMBINE_ALPHA:
        return 2;
    case GL_RGB_SCALE:
        return 3;
    case GL_ALPHA_SCALE:
        return 4;
    default:
        break;
    }
    if (name >= GL_SRC0_RGB && name <= GL_SRC2_RGB)
        return 5 + int(name - GL_SRC0_RGB);
    if (name >= GL_SRC0_ALPHA && name <= GL_SRC2_ALPHA)
        return 8 + int(name - GL_SRC0_ALPHA);
    if (name >= GL_OPERAND0_RGB && name <= GL_OPERAND2_RGB)
        return 11 + int(name - GL_OPERAND0_RGB);
    if (name >= GL_OPERAND0_ALPHA && name <= GL_OPERAND2_ALPHA)
        return 14 + int(name - GL_OPERAND0_ALPHA);
    return -1;
}

// A unit's calls: what GL holds of it, and the unit made the active one before the first call
// that reaches GL (active: the active unit, -1 unknown).
struct UnitCalls
{
    HeldTextureUnit& held;
    int unit;
    // A reference to the variable ApplyStages uses for its own calls, so both always agree on
    // which unit is active.
    int& active;
    void Activate()
    {
        if (active != unit)
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        active = unit;
    }
};

// Sets a parameter of the unit's texture environment unless the unit holds it already.
void SetEnv(UnitCalls& unit, GLenum name, GLint value)
{
    // The slot indexes env directly, so only names that EnvSlot knows may be passed here.
    const int slot = EnvSlot(name);
    if (unit.held.env[slot] == value)
        return;
    unit.Activate();
    glTexEnvi(GL_TEXTURE_ENV, name, value);
    unit.held.env[slot] = value;
}

void SetEnvScale(UnitCalls& unit, GLenum name, float scale)
{
    const int slot = EnvSlot(name);
    // Slots hold integers, so the scale is kept in 256ths: 1, 2 and 4 become 256, 512 and 1024 and
    // compare exactly.
    const GLint value = GLint(scale * 256.0f);
    if (unit.held.env[slot] == value)
        return;
    unit.Activate();
    glTexEnvf(GL_TEXTURE_ENV, name, scale);
    unit.held.env[slot] = value;
}

// factorPerVertex: the texture factor comes as the primary colour, and the vertex colour (white,
// as for vertices without one unlit) as the constant, which is white then.
GLenum SourceOf(GLenum source, int stage, bool factorPerVertex)
{
    if (!factorPerVertex)
        return source;
    // The two colours trade places: what asked for the constant now reads the vertex colour, which
    // carries the mesh's factor, and what asked for the vertex colour reads the white constant.
    if (source == GL_CONSTANT)
        return GL_PRIMARY_COLOR;
    // The first unit's previous result is the primary colour.
    if (source == GL_PRIMARY_COLOR || (source == GL_PREVIOUS && stage == 0))
        return GL_CONSTANT;
    return source;
}

void SetCombineArg(UnitCalls& unit, bool alpha, int index, uint32_t arg, int stage, bool factorPerVertex)
{
    // The low four bits select the source, and the flags above them choose how it is read. A
    // selector with no GL counterpart reads the previous result.
    GLenum source = MapValue(STAGE_ARGS, STAGE_ARG_COUNT, arg & 0xF);
    if (!source)
        source = GL_PREVIOUS;
    source = SourceOf(source, stage, factorPerVertex);
    GLenum operand;
    // GL's alpha combiner accepts only alpha operands, so alpha always takes one. For colour,
    // D3DTA_ALPHAREPLICATE asks for the same thing, and D3DTA_COMPLEMENT adds the one-minus form.
    if (alpha || (arg & D3DTA_ALPHAREPLICATE))
        operand = arg & D3DTA_COMPLEMENT ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        operand = arg & D3DTA_COMPLEMENT ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    SetEnv(unit, GLenum((alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB) + index), GLint(source));
    SetEnv(unit, GLenum((alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB) + index), GLint(operand));
}

// Sets up one half, colour or alpha, of a unit's combiner from a D3D operation. The table entry
// says which D3D argument feeds each GL source, since the two interfaces do not order them alike
// for every operation.
void SetCombine(UnitCalls& unit, bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2, int stage, bool factorPerVertex)
{
    const StageOpEntry* e = FindStageOp(op);
    if (!e)
    {
        // A disabled or unknown operation passes the previous result on.
        e = FindStageOp(D3DTOP_SELECTARG1);
        arg1 = D3DTA_CURRENT;
    }
    SetEnv(unit, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, GLint(e->combine));
    SetEnvScale(unit, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, e->scale);
    SetCombineArg(unit, alpha, 0, e->source0 == 1 ? arg1 : arg2, stage, factorPerVertex);
    // A source1 of 0 marks an operation with a single argument. The unit's second source is then
    // left as it was, as the combine mode does not read it.
    if (e->source1)
        SetCombineArg(unit, alpha, 1, e->source1 == 1 ? arg1 : arg2, stage, factorPerVertex);
    // Blending operations take their weight from a third source, always by its alpha. It passes
    // through SourceOf as well, so a blend by the texture factor still finds it in the vertices'
    // colour.
    if (e->interpolator)
    {
        SetEnv(unit, alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB, GLint(SourceOf(e->interpolator, stage, factorPerVertex)));
        SetEnv(unit, alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB, GL_SRC_ALPHA);
    }
}

// Loads the unit's texture matrix unless the unit holds it already; leaves the model-view matrix
// the current one.
void SetTextureMatrix(UnitCalls& unit, const float* m)
{
    HeldTextureUnit& held = unit.held;
    if (held.isMatrixKnown && std::memcmp(held.matrix, m, sizeof held.matrix) == 0)
        return;
    // The texture matrix belongs to the active unit, so the unit must be selected before the load.
    unit.Activate();
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(m);
    glMatrixMode(GL_MODELVIEW);
    std::memcpy(held.matrix, m, sizeof held.matrix);
    held.isMatrixKnown = true;
}

} // namespace

namespace Device9Detail
{
GLenum TargetOf(const Texture9* texture)
{
    // No texture means the white one stands in, and that is two-dimensional.
    if (!texture)
        return GL_TEXTURE_2D;
    switch (texture->GetType())
    {
    case Texture9::Type::Volume:
        return GL_TEXTURE_3D;
    case Texture9::Type::Cube:
        return GL_TEXTURE_CUBE_MAP;
    default:
        return GL_TEXTURE_2D;
    }
}

GLint MinFilterOf(const Texture9* texture, const uint32_t* samp)
{
    const GLint filter = samp[D3DSAMP_MINFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    // Without further levels or a mip filter the plain filter must be used: GL treats a texture
    // whose mipmap chain is incomplete as unusable under a mipmap filter.
    if (!texture || texture->GetLevelCount() <= 1 || samp[D3DSAMP_MIPFILTER] == D3DTEXF_NONE)
        return filter;
    // GL folds both D3D filters into one value: linear within a level and point between levels
    // gives GL_LINEAR_MIPMAP_NEAREST.
    return samp[D3DSAMP_MINFILTER] == D3DTEXF_LINEAR
               ? (samp[D3DSAMP_MIPFILTER] == D3DTEXF_LINEAR ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
               : (samp[D3DSAMP_MIPFILTER] == D3DTEXF_LINEAR ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
}

GLint MagFilterOf(const uint32_t* samp)
{
    return samp[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
}

GLint WrapOf(uint32_t address)
{
    return address == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

void SetSampling(GLint* held, GLenum target, const GLint* wanted)
{
    // The order of the names is the layout of both held and wanted, so it must match the array
    // built in ApplyStages.
    static const GLenum names[Texture9::SAMPLING_PARAMETERS] = {
        GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R};
    for (int k = 0; k < Texture9::SAMPLING_PARAMETERS; ++k)
        if (held[k] != wanted[k])
        {
            // This acts on the texture bound to target on the active unit, so the caller binds it
            // and activates the unit first.
            glTexParameteri(target, names[k], wanted[k]);
            held[k] = wanted[k];
        }
}
} // namespace Device9Detail

// Translates the stages' textures, samplers and operations into GL's texture units, sending only
// what differs from the held state for nearly everything. Under a pixel shader only bindings and
// sampling matter, so the enables go off and the environment is left alone. It ends with unit 0
// active.
void Device9::ApplyStages(uint32_t)
{
    State& s = *_s;
    int used = 0;
    bool shaderTexturing = _pixelShader != nullptr;
    // Which unit is active on entry is not known, so the first call that needs one selects it
    // explicitly.
    int active = -1;
    const auto activate = [&active](int st)
    {
        if (active != st)
            glActiveTexture(GLenum(GL_TEXTURE0 + st));
        active = st;
    };
    // Gives the unit's enables of the mask the wanted ones: only what differs reaches GL.
    const auto enable = [&s, &activate](int st, uint8_t mask, uint8_t wanted)
    {
        static const GLenum caps[UNIT_BITS] = {GL_TEXTURE_2D,    GL_TEXTURE_3D,    GL_TEXTURE_CUBE_MAP,
                                               GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                               GL_TEXTURE_GEN_Q};
        // A bit is sent when it differs from the wanted one or when GL's value is unknown. Going
        // from 2D (1) to a cube map (4) with everything known gives 1 ^ 4 = 5: one disable and one
        // enable.
        const uint8_t differ = uint8_t(((s.unitEnables[st] ^ wanted) | ~s.unitEnablesKnown[st]) & mask);
        for (int b = 0; b < UNIT_BITS; ++b)
            if (differ & (1u << b))
            {
                activate(st);
                if (wanted & (1u << b))
                    glEnable(caps[b]);
                else
                    glDisable(caps[b]);
            }
        // Bits outside the mask keep both their value and their known mark, so a call for the
        // targets alone does not disturb coordinate generation.
        s.unitEnables[st] = uint8_t((s.unitEnables[st] & ~mask) | (wanted & mask));
        s.unitEnablesKnown[st] |= mask;
    };
    const auto bind = [&s, &activate](int st, GLenum target, GLuint name)
    {
        // A unit has a separate binding for each target, so binding a cube map leaves the record
        // of the 2D texture valid.
        GLuint& held = s.heldUnits[st].bound[target == GL_TEXTURE_3D ? 1 : target == GL_TEXTURE_CUBE_MAP ? 2 : 0];
        if (held == name)
            return;
        activate(st);
        glBindTexture(target, name);
        held = name;
    };
    for (int st = 0; st < MAX_STAGES; ++st)
    {
        const uint32_t* tss = s.stages[st];
        UnitCalls unit{s.heldUnits[st], st, active};
        bool enabled = shaderTexturing ? s.textures[st] != nullptr : tss[D3DTSS_COLOROP] != D3DTOP_DISABLE;
        if (!shaderTexturing && st > 0 && s.stages[st - 1][D3DTSS_COLOROP] == D3DTOP_DISABLE)
            enabled = false;
        if (!enabled)
        {
            enable(st, UNIT_ALL, 0);
            // A program's sampler on a stage without a texture reads white, so an untextured
            // material shows its own colour.
            if (shaderTexturing)
                bind(st, GL_TEXTURE_2D, s.whiteTexture);
            // Units from boundUnits on were left off by the previous pass, so a fixed-function
            // pass can stop here. Under a pixel shader a later stage may still have a texture, and
            // the empty ones need the white one.
            if (st >= s.boundUnits && !shaderTexturing)
                break;
            continue;
        }
        used = st + 1;
        // A texture that has no GL name yet is treated like none, and the white texture takes its
        // place.
        Texture9* texture = s.textures[st] && s.textures[st]->GetGLName() ? s.textures[st] : nullptr;
        GLenum target = TargetOf(texture);
        // The upper half of the value says how coordinates are generated; the lower half is the
        // index of a coordinate set.
        const bool cameraSpace =
            !shaderTexturing && (tss[D3DTSS_TEXCOORDINDEX] & 0xFFFF0000) == D3DTSS_TCI_CAMERASPACEPOSITION;
        const uint8_t targetBit = target == GL_TEXTURE_3D         ? UNIT_3D
                                  : target == GL_TEXTURE_CUBE_MAP ? UNIT_CUBE
                                                                  : UNIT_2D;
        const uint8_t wanted = shaderTexturing ? 0 : uint8_t(targetBit | (cameraSpace ? UNIT_GEN : 0));
        enable(st, UNIT_ALL, wanted);
        // The binding comes before the sampling parameters because SetSampling changes whichever
        // texture is bound.
        bind(st, target, texture ? texture->GetGLName() : s.whiteTexture);
        const uint32_t* samp = s.samplers[st];
        const GLint sampling[Texture9::SAMPLING_PARAMETERS] = {
            MinFilterOf(texture, samp), MagFilterOf(samp), WrapOf(samp[D3DSAMP_ADDRESSU]),
            WrapOf(samp[D3DSAMP_ADDRESSV]), WrapOf(samp[D3DSAMP_ADDRESSV])};
        // Sampling parameters belong to the texture object rather than to the unit, so the record
        // travels with the texture; the white texture has one of its own in the state.
        GLint* heldSampling = texture ? texture->_heldSampling : s.whiteSampling;
        if (!std::equal(sampling, sampling + Texture9::SAMPLING_PARAMETERS, heldSampling))
        {
            activate(st);
            SetSampling(heldSampling, target, sampling);
        }
        if (shaderTexturing)
            continue;

        SetEnv(unit, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        float factor[4];
        // With factors carried by the vertices the constant has to be white, because SourceOf
        // redirects reads of the vertex colour to it.
        ColorOf(s.isFactorPerVertex ? 0xFFFFFFFFu : s.renderStates[D3DRS_TEXTUREFACTOR], factor);
        HeldTextureUnit& held = unit.held;
        if (!held.isEnvColorKnown || std::memcmp(held.envColor, factor, sizeof factor) != 0)
        {
            unit.Activate();
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
            std::memcpy(held.envColor, factor, sizeof factor);
            held.isEnvColorKnown = true;
        }
        SetCombine(unit, false, tss[D3DTSS_COLOROP], tss[D3DTSS_COLORARG1], tss[D3DTSS_COLORARG2], st,
                   s.isFactorPerVertex);
        SetCombine(unit, true, tss[D3DTSS_ALPHAOP], tss[D3DTSS_ALPHAARG1], tss[D3DTSS_ALPHAARG2], st,
                   s.isFactorPerVertex);

        // Texture coordinates: D3D feeds 2D coordinates as (u, v, 1, 0) through the stage matrix,
        // GL as (s, t, 0, 1): swap rows 2 and 3, and keep q = 1 unless the stage projects.
        if (cameraSpace)
        {
            activate(st);
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            // GL multiplies an eye plane by the inverse of the current model-view matrix when it
            // is given. Under the identity the four unit planes stay as they are, so s, t, r and q
            // become the eye-space x, y, z and w. The push and pop keep the model-view matrix for
            // the draw.
            glLoadIdentity();
            const GLfloat planes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
            const GLenum coords[4] = {GL_S, GL_T, GL_R, GL_Q};
            for (int c = 0; c < 4; ++c)
            {
                glTexGeni(coords[c], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
                glTexGenfv(coords[c], GL_EYE_PLANE, planes[c]);
            }
            glPopMatrix();
        }
        uint32_t flags = tss[D3DTSS_TEXTURETRANSFORMFLAGS];
        if ((flags & 0xFF) == D3DTTFF_DISABLE || _vertexShader)
            SetTextureMatrix(unit, Identity().m);
        else
        {
            D3DMATRIX9 m;
            GetTransform(D3DTS_TEXTURE0 + uint32_t(st), &m);
            D3DMATRIX9 t = m;
            // D3D keeps a 2D offset in row 2, GL reads it from row 3: a shift of u by 0.25 moves
            // from m[8] to m[12]. Generated camera-space coordinates already have all four
            // components, so their rows stay in place.
            if (!cameraSpace)
                for (int c = 0; c < 4; ++c)
                    std::swap(t.m[8 + c], t.m[12 + c]);
            uint32_t count = flags & 0xFF;
            for (int r = 0; r < 4; ++r)
            {
                // GL divides by q, the last column; D3D's projected coordinates divide by the last
                // of count components. With a count of 3, column 2 is therefore copied into column
                // 3. Without projection the column becomes 0, 0, 0, 1, so q stays 1 for
                // coordinates whose own fourth component is 1.
                float q = (flags & D3DTTFF_PROJECTED) && count >= 1 ? t.m[r * 4 + int(count) - 1] : (r == 3 ? 1.0f : 0.0f);
                t.m[r * 4 + 3] = q;
            }
            SetTextureMatrix(unit, t.m);
        }
    }
    // Units the previous pass used and this one does not are switched off, so an old texture
    // cannot enter the result.
    for (int st = used; st < s.boundUnits; ++st)
        enable(st, UNIT_TARGETS, 0);
    // After a shader pass every unit counts as bound, which keeps the next fixed-function pass
    // from stopping early at a disabled stage.
    s.boundUnits = shaderTexturing ? MAX_STAGES : used;
    activate(0);
    s.stagesDirty = false;
    s.stage0Point = false;
}

// ---- lights, material, clip planes

HRESULT9 Device9::SetLight(uint32_t index, const D3DLIGHT9& light)
{
    if (index >= MAX_LIGHTS)
        return D3DERR_INVALIDCALL;
    if (std::memcmp(&_s->lights[index], &light, sizeof light) == 0)
        return D3D_OK;
    // The comparison above covers the whole structure, so a light set again unchanged neither ends
    // the batch nor causes the lights to be sent.
    FlushBatch();
    _s->lights[index] = light;
    _s->lightsDirty = true;
    return D3D_OK;
}

HRESULT9 Device9::LightEnable(uint32_t index, bool enable)
{
    if (index >= MAX_LIGHTS)
        return D3DERR_INVALIDCALL;
    if (_s->lightEnabled[index] == enable)
        return D3D_OK;
    FlushBatch();
    _s->lightEnabled[index] = enable;
    // Switching a light sends nothing by itself: ApplyTransforms compares the wish with
    // heldLightOn and makes the GL call.
    _s->lightsDirty = true;
    return D3D_OK;
}

bool Device9::IsLightEnabled(uint32_t index) const
{
    return index < MAX_LIGHTS && _s->lightEnabled[index];
}

HRESULT9 Device9::SetMaterial(const D3DMATERIAL9& material)
{
    // Meshes of one model mostly share their material: the same one again changes nothing.
    if (std::memcmp(&_s->material, &material, sizeof material) == 0)
        return D3D_OK;
    // Unlit fixed-function meshes do not read the material: such meshes gathered so far stay
    // gathered (a switch of lighting or of program draws them first).
    const State::Batch& batch = _s->batch;
    // Lit meshes and those under a program are drawn with the old material before it is replaced;
    // an unlit fixed-function batch stays open.
    if (!batch.isOpen || batch.program || _s->renderStates[D3DRS_LIGHTING])
        FlushBatch();
    _s->material = material;
    // The lights are not marked, so a new material alone costs neither the matrices nor the light
    // parameters.
    _s->materialDirty = true;
    return D3D_OK;
}

HRESULT9 Device9::SetClipPlane(uint32_t index, const float* plane)
{
    // The flush comes before the index check, so even a refused call ends the batch.
    FlushBatch();
    if (index >= _s->caps.MaxUserClipPlanes)
        return D3DERR_INVALIDCALL;
    std::memcpy(_s->clipPlanes[index], plane, sizeof(float) * 4);
    // Planes share the lights' flag because both are given in world space and have to be sent
    // while the view alone is loaded.
    _s->lightsDirty = true;
    return D3D_OK;
}

} // namespace Platform
