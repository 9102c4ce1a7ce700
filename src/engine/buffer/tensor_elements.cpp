#include <string>
#include <utility>

#include "tavolix/buffer/tensor_file.hpp"

#include "support/assert.hpp"

namespace tavolix {
namespace {

// NumPy's void types ("|V1", "<V2"): the bytes of a type NumPy does not know.
bool is_void(const TensorInfo& tensor) { return tensor.dtype.size() >= 2 && tensor.dtype[1] == 'V'; }

TensorElementReading refused(std::string why) {
    TensorElementReading reading;
    reading.refusal = std::move(why);
    return reading;
}

TensorElementReading read_at(int bits) {
    TensorElementReading reading;
    reading.element_bits = bits;
    return reading;
}

}  // namespace

TensorElementReading TensorElementsAs(const TensorInfo& tensor, const ElementType& type) {
    TAVOLIX_ASSERT(type.kind != ElementKind::block);
    const int stored = type.stored_bits();
    if (tensor.element_bits == 0) return read_at(stored);  // a block tensor's bytes, taken as the type says
    if (tensor.element_bits == 6) {
        // Four codes in three bytes: read as such by a 6-bit format alone.
        if (type.kind == ElementKind::floating && type.format.width == 6) return read_at(6);
        return refused(ElementTypeName(type) + " is no 6-bit format; the tensor's " + tensor.dtype +
                       " holds 6-bit codes, four in three bytes");
    }
    if (stored == tensor.element_bits) return read_at(stored);
    if (tensor.element_bits == 8 && is_void(tensor) && type.kind == ElementKind::floating && type.format.width < 8)
        return read_at(8);
    return refused(ElementTypeName(type) + " takes " + std::to_string(stored) + " bits an element; the tensor's take " +
                   std::to_string(tensor.element_bits));
}

}  // namespace tavolix
