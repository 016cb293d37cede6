/*
 * Steps each position through a shared list of candidate images and compares the chosen indices
 * with the answer. The indices in numbers are what CheckClear judges; the target images just
 * display them. Setup brings both into step by zeroing the indices and showing the first candidate
 * everywhere.
 */
#include "Scripts/Gimmicks/SpriteMatchPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

void ShowCandidate(const engine::Ref<engine::Image>& target, const engine::Ref<engine::Image>& candidate) {
    if (target && candidate) target->sprite = candidate->sprite;
}

}  // namespace

void SpriteMatchPanel::OnClick(int pos) {
    const auto index = static_cast<std::size_t>(pos);
    if (pos < 0 || index >= numbers.size() || spriteRenderers.empty()) {
        logger().ErrorF("SpriteMatchPanel: position {} has no place (numbers has {}, {} candidates)", pos,
                        numbers.size(), spriteRenderers.size());
        return;
    }
    const auto count = static_cast<std::int32_t>(spriteRenderers.size());
    numbers[index] = (numbers[index] + 1) % count;
    // A negative start index is brought back into range: with 4 candidates, -3 becomes -2 and then
    // 2.
    if (numbers[index] < 0) numbers[index] += count;
    if (index < targetRenderers.size())
        ShowCandidate(targetRenderers[index], spriteRenderers[static_cast<std::size_t>(numbers[index])]);
}

bool SpriteMatchPanel::CheckClear() const {
    // Positions beyond the end of the answer are not judged.
    for (std::size_t i = 0; i < collcctAnswers.size(); ++i)
        if (i >= numbers.size() || collcctAnswers[i] != numbers[i]) return false;
    return true;
}

void SpriteMatchPanel::Setup(std::vector<std::int32_t> answers) {
    collcctAnswers = std::move(answers);
    // The longer list decides, so each answer has an index to compare with: 2 targets and 3
    // answers give 3 zeros.
    numbers.assign(std::max(targetRenderers.size(), collcctAnswers.size()), 0);
    if (spriteRenderers.empty()) return;
    for (const auto& target : targetRenderers) ShowCandidate(target, spriteRenderers.front());
}

ENGINE_REGISTRATION(SpriteMatchPanel, registry) {
    registry.Register<SpriteMatchPanel>("SpriteMatchPanel")
        .Field("collcctAnswers", &SpriteMatchPanel::collcctAnswers)
        .Field("numbers", &SpriteMatchPanel::numbers)
        .Field("spriteRenderers", &SpriteMatchPanel::spriteRenderers)
        .Field("targetRenderers", &SpriteMatchPanel::targetRenderers)
        .Handler("OnClick", &SpriteMatchPanel::OnClick);
}

}  // namespace game
