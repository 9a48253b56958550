#pragma once
// The tree's nodes beyond the export, import and relocation groups: the Rich
// header last under "头部", and after "重定位表" one group per
// delay-load, bound import, TLS, debug and load configuration directory whose entry the image has,
// in data directory order.

#include "views/PeTreeContent.h"

class CPeImage;

void AddRichHeaderNode(CPeTreeContent& tree, const CPeImage& image, TreeItem hHeaders);
void AddDirectoryGroupNodes(CPeTreeContent& tree, const CPeImage& image, TreeItem hDetails);
