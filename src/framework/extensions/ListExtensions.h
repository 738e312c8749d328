#pragma once
// Random picks, shuffling, weighted choice and set-like helpers on std::vector. Randomness comes
// from the shared engine generator.
#include <algorithm>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace org::quorvel::framework::extensions {

class ListExtensions {
public:
    // Fisher-Yates, front to back. Lists of 0 or 1 elements draw nothing.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        if (n <= 1) return;
        for (int k = 0; k <= n - 2; ++k) {
            const int j = engine::Random::Range(k, n);
            if (j != k) std::swap(list[k], list[j]);
        }
    }

    // Removes the first occurrence of each element of removed, in order.
    template <class T>
    static void Remove(std::vector<T>& list, const std::vector<T>& removed) {
        for (const T& r : removed) {
            auto it = std::find(list.begin(), list.end(), r);
            if (it != list.end()) list.erase(it);
        }
    }

    template <class T>
    static T GetRandom(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // Index i with probability weights[i] / total; 0 when nothing can be chosen.
    static int GetRandomWeightsIndex(const std::vector<int>& weights) {
        long long total = 0;
        for (int w : weights) total += w;
        long long r = 0;
        if (total > 0) r = engine::Random::Range(0, static_cast<int>(std::min<long long>(total, 0x7FFFFFFF)));
        long long sum = 0;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            sum += weights[i];
            if (sum >= r + 1) return static_cast<int>(i);
        }
        return 0;
    }

    // Appends other; without addedDuplicate skips what list already holds (also earlier appends).
    template <class T>
    static void Add(std::vector<T>& list, const std::vector<T>& other, bool addedDuplicate = true) {
        if (&list == &other) {
            if (addedDuplicate) {
                std::vector<T> copy = other;
                list.insert(list.end(), copy.begin(), copy.end());
            }
            return;
        }
        for (const T& e : other) {
            if (!addedDuplicate && std::find(list.begin(), list.end(), e) != list.end()) continue;
            list.push_back(e);
        }
    }

    // "1,2,3"; "" for an empty list.
    template <class T>
    static std::string ToText(const std::vector<T>& list) {
        std::ostringstream out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) out << ',';
            if constexpr (std::is_same_v<T, bool>) out << (list[i] ? "True" : "False");
            else out << list[i];
        }
        return out.str();
    }

    // Cyclic index; negative indices count from the end. Default value for an empty list.
    template <class T>
    static T GetElement(const std::vector<T>& list, int index) {
        if (list.empty()) return T{};
        const int n = static_cast<int>(list.size());
        int i = index % n;
        if (i < 0) i += n;
        return list[static_cast<std::size_t>(i)];
    }
};

}  // namespace org::quorvel::framework::extensions
