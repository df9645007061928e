#!/usr/bin/python3
"""Writes a small layered PSD with psd-tools (an independent writer) and a text description of its
layers as psd-tools' own reader reports them, so the engine's reader can be checked against both.

usage: make_psd.py OUT.psd OUT.txt
"""
import sys

from psd_tools import PSDImage
from psd_tools.constants import ChannelID, Compression, SectionDivider, Tag
from psd_tools.psd import PSD
from psd_tools.psd.header import FileHeader
from psd_tools.psd.image_data import ImageData
from psd_tools.psd.layer_and_mask import (ChannelData, ChannelDataList, ChannelImageData, ChannelInfo,
                                          LayerAndMaskInformation, LayerInfo, LayerRecord, LayerRecords)
from psd_tools.psd.tagged_blocks import SectionDividerSetting, TaggedBlock, TaggedBlocks

W, H = 64, 48


def pixel_layer(name, left, top, w, h, seed, opacity=255, compression=Compression.RLE, alpha=True, uni=None):
    channels = [(ChannelID.CHANNEL_0, 0), (ChannelID.CHANNEL_1, 1), (ChannelID.CHANNEL_2, 2)]
    if alpha:
        channels.append((ChannelID.TRANSPARENCY_MASK, 3))
    infos, datas = [], []
    for cid, k in channels:
        plane = bytes(((x * 7 + y * 13 + seed * 31 + k * 50) % 256) if k < 3 else (255 if (x + y) % 3 else 40)
                      for y in range(h) for x in range(w))
        cd = ChannelData(compression=compression)
        cd.set_data(plane, w, h, 8)
        datas.append(cd)
        infos.append(ChannelInfo(id=cid, length=len(cd.data) + 2))
    blocks = TaggedBlocks()
    if uni:
        blocks.set_data(Tag.UNICODE_LAYER_NAME, uni)
    rec = LayerRecord(top=top, left=left, bottom=top + h, right=left + w, channel_info=infos, opacity=opacity,
                      name=name, tagged_blocks=blocks)
    return rec, ChannelDataList(datas)


def section(name, kind):
    blocks = TaggedBlocks()
    blocks[Tag.SECTION_DIVIDER_SETTING] = TaggedBlock(key=Tag.SECTION_DIVIDER_SETTING,
                                                      data=SectionDividerSetting(kind=kind))
    infos = []
    datas = []
    for cid in (ChannelID.CHANNEL_0, ChannelID.CHANNEL_1, ChannelID.CHANNEL_2, ChannelID.TRANSPARENCY_MASK):
        cd = ChannelData(compression=Compression.RAW, data=b'')
        datas.append(cd)
        infos.append(ChannelInfo(id=cid, length=2))
    rec = LayerRecord(channel_info=infos, name=name, tagged_blocks=blocks)
    return rec, ChannelDataList(datas)


def main(out_psd, out_txt):
    # Bottom-most record first, as the format stores them.
    layers = [
        pixel_layer('background', 0, 0, 8, 6, 1, compression=Compression.RAW, alpha=False),
        section('</Layer group>', SectionDivider.BOUNDING_SECTION_DIVIDER),
        pixel_layer('button', 3, 5, 9, 4, 2, opacity=128),
        section('</Layer group>', SectionDivider.BOUNDING_SECTION_DIVIDER),
        pixel_layer('icon', 20, 10, 5, 7, 3, compression=Compression.RAW),
        pixel_layer('label|box', 30, 2, 12, 3, 4),
        section('inner', SectionDivider.OPEN_FOLDER),
        section('ui', SectionDivider.CLOSED_FOLDER),
        pixel_layer('gem', 40, 20, 6, 6, 5, uni='gem \u2726'),
        pixel_layer('anchor|center', 10, 4, 20, 6, 6),
    ]
    records = LayerRecords([rec for rec, _ in layers])
    data = ChannelImageData([d for _, d in layers])
    info = LayerInfo(layer_count=len(layers), layer_records=records, channel_image_data=data)
    psd = PSD(header=FileHeader(channels=3, width=W, height=H, depth=8),
              layer_and_mask_information=LayerAndMaskInformation(layer_info=info),
              image_data=ImageData(compression=Compression.RAW, data=bytes(W * H * 3)))
    with open(out_psd, 'wb') as f:
        psd.write(f)

    # What an independent reader makes of the file: every pixel layer with its group path and RGBA.
    described = []
    doc = PSDImage.open(out_psd)
    for layer in doc.descendants():
        if layer.is_group():
            continue
        path = []
        p = layer.parent
        while p is not None and p is not doc:
            path.insert(0, p.name)
            p = p.parent
        rgba = []
        img = layer.topil()
        if img is not None:
            img = img.convert('RGBA')
            rgba = list(img.tobytes())
        described.append({'name': '/'.join(path + [layer.name]), 'left': layer.left, 'top': layer.top,
                          'width': layer.width, 'height': layer.height, 'opacity': layer.opacity,
                          'rgba': rgba})
    # One line per layer: name, left, top, width, height, opacity, RGBA bytes in hex (tab-separated).
    with open(out_txt, 'w', encoding='utf-8') as f:
        for d in described:
            f.write('\t'.join([d['name'], str(d['left']), str(d['top']), str(d['width']), str(d['height']),
                               str(d['opacity']), bytes(d['rgba']).hex()]) + '\n')


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
