#pragma once

// The GLSL sources of the default programs. Each is compiled behind the
// built-in uniform header, so none carries a version line: they are written
// for the compatibility profile's default language level.

namespace engine {
namespace shaders {

// Two-dimensional vertex sources.
extern const char* const positionTextureColorVert;
extern const char* const positionTextureColorNoMVPVert;
extern const char* const positionColorVert;
extern const char* const positionColorPointSizeVert;
extern const char* const positionTextureVert;
extern const char* const positionUColorVert;
extern const char* const positionLengthTextureColorVert;
extern const char* const cameraClearVert;
extern const char* const textureSlotsVert;

// Two-dimensional fragment sources.
extern const char* const textureColorFrag;
extern const char* const hsvFrag;
extern const char* const alphaTestFrag;
extern const char* const colorFrag;
extern const char* const textureFrag;
extern const char* const textureUColorFrag;
extern const char* const a8Frag;
extern const char* const textureSlotsFrag;
extern const char* const lengthFrag;
extern const char* const labelDistanceFieldNormalFrag;
extern const char* const labelDistanceFieldGlowFrag;
extern const char* const grayFrag;
extern const char* const labelNormalFrag;
extern const char* const labelOutlineFrag;
extern const char* const cameraClearFrag;
extern const char* const etc1Frag;
extern const char* const etc1GrayFrag;

// Three-dimensional sources, kept for completeness; nothing draws with them.
extern const char* const position3DVert;
extern const char* const position3DFrag;
extern const char* const positionTexture3DVert;
extern const char* const positionTexture3DFrag;
extern const char* const skinPositionTexture3DVert;
extern const char* const positionNormal3DVert;
extern const char* const positionNormal3DFrag;
extern const char* const positionNormalTexture3DVert;
extern const char* const positionNormalTexture3DFrag;
extern const char* const skinPositionNormalTexture3DVert;
extern const char* const particleTexture3DVert;
extern const char* const particleTexture3DFrag;
extern const char* const particleColor3DVert;
extern const char* const particleColor3DFrag;
extern const char* const skybox3DVert;
extern const char* const skybox3DFrag;
extern const char* const terrain3DVert;
extern const char* const terrain3DFrag;

}  // namespace shaders
}  // namespace engine
