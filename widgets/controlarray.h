#pragma once
// A control array: one name, elements addressed by a 16-bit index, each a control of its own
// that may lie in its own container. Events of every element go to one handler with the index.

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>

namespace widgets {

class Container;

template <class T>
class ControlArray {
public:
    ControlArray() = default;
    ControlArray(const ControlArray &) = delete;
    ControlArray &operator=(const ControlArray &) = delete;

    // An element created with the window, in the given container.
    T &create(std::int16_t index, Container &container)
    {
        auto &slot = m_elements[index];
        if (slot)
            throw std::logic_error("control array element exists already");
        slot = std::make_unique<T>(container);
        return *slot;
    }
    // A new element at run time: a copy of element 0 as it is now, invisible until shown,
    // stacked just behind element 0.
    T &load(std::int16_t index)
    {
        T &first = (*this)[0];
        T &element = create(index, first.container());
        element.copyFrom(first);
        element.setVisible(false);
        element.container().removeLight(&element);
        element.container().addLightBehind(&element, &first);
        return element;
    }
    T &operator[](std::int16_t index)
    {
        auto it = m_elements.find(index);
        if (it == m_elements.end())
            throw std::out_of_range("no control array element with that index");
        return *it->second;
    }
    const T &operator[](std::int16_t index) const { return const_cast<ControlArray &>(*this)[index]; }
    bool contains(std::int16_t index) const { return m_elements.count(index) != 0; }
    int count() const { return static_cast<int>(m_elements.size()); }
    template <class F>
    void forEach(F f)
    {
        for (auto &[index, element] : m_elements)
            f(index, *element);
    }

private:
    std::map<std::int16_t, std::unique_ptr<T>> m_elements;
};

} // namespace widgets
