/*
 * Saves a JUCE image as an 8-bit PNG through libpng, writing one unpremultiplied row at a time. A
 * first pass over the pixels chooses between grey-plus-alpha and RGBA, so a picture whose colour
 * channels match everywhere costs two bytes a pixel instead of four.
 */
#include "PngWriter.h"

#include <cstdio>
#include <memory>
#include <png.h>
#include <vector>

namespace art
{
namespace
{
bool isNeutral(const juce::Image::BitmapData& data)
{
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            auto p = *reinterpret_cast<const juce::PixelARGB*>(data.getPixelPointer(x, y));
            // The test runs on unpremultiplied values, the same ones the write loop stores, so the
            // grey choice matches what is written.
            p.unpremultiply();
            if (p.getRed() != p.getGreen() || p.getGreen() != p.getBlue())
                return false;
        }
    return true;
}

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
} // namespace

bool PngWriter::write(const juce::Image& image, const juce::File& file)
{
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    const auto grey = isNeutral(data);
    // Bytes per pixel in the row buffer: grey and alpha, or red, green, blue and alpha.
    const auto channels = grey ? 2 : 4;

    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.getFullPathName().toRawUTF8(), "wb"));
    if (out == nullptr)
        return false;

    // Everything with a destructor exists before setjmp: libpng reports errors by longjmp.
    std::vector<png_byte> row((size_t)(data.width * channels));
    auto* png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // setjmp returns zero on its first call. A later libpng error jumps back here with a nonzero
    // value, the structures are freed, and out's destructor closes the file on return.
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }

    png_init_io(png, out.get());
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, (png_uint_32)data.width, (png_uint_32)data.height, 8,
                 grey ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);

    for (int y = 0; y < data.height; ++y)
    {
        auto* dest = row.data();
        for (int x = 0; x < data.width; ++x)
        {
            auto p = *reinterpret_cast<const juce::PixelARGB*>(data.getPixelPointer(x, y));
            p.unpremultiply();
            *dest++ = p.getRed();
            if (!grey)
            {
                *dest++ = p.getGreen();
                *dest++ = p.getBlue();
            }
            *dest++ = p.getAlpha();
        }
        png_write_row(png, row.data());
    }

    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace art
