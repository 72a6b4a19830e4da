#pragma once

#include "Classes/Gif/GifBase.h"

#include <cstdio>
#include <string>

class GIFMovie;

// The GIF sprite the program uses: it decodes the file once, shows frame 0
// at once and, with more frames, moves the animation on every frame while
// it runs, making a new texture whenever the frame shown changes. Every
// sprite has a texture key of its own.
class InstantGif : public GifBase {
public:
    // Null when the file cannot be opened, is no GIF or cannot be decoded.
    static InstantGif* create(const std::string& path);

    // The file is closed either way.
    using GifBase::initWithFile;
    virtual bool initWithFile(std::FILE* file, const std::string& name);
    bool initWithFile(const std::string& path) override;

    void updateGif(uint32_t milliseconds) override;
    // The name, "_instant_" and the sprite's number, whatever the frame.
    std::string getGifFrameName(int frameIndex) override;

    uint32_t getInstanceNumber() const { return m_instanceNumber; }
    GIFMovie* getMovie() const { return m_movie; }

protected:
    InstantGif();
    ~InstantGif() override;

    GIFMovie* m_movie = nullptr;
    uint32_t m_instanceNumber;
};
