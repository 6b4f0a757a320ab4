/*
 * Walks the tree depth first, clearing visibility on tagged signs only; null is ignored.
 */
#include "playarea/PlayareaController.h"

#include "scene/node.h"

void HideAllNoSpace(stove::Node* node) {
    if (node == nullptr) return;
    if (node->getTag() == kNoSpaceSignTag) node->setVisible(false);
    for (stove::Node* child : node->getChildren()) HideAllNoSpace(child);
}
