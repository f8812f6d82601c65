<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>qv::PictureFileDialog</name>
    <message>
        <source>All pictures</source>
        <translation>所有圖片</translation>
    </message>
    <message>
        <source>Bitmaps</source>
        <translation>點陣圖</translation>
    </message>
    <message>
        <source>%1 pictures</source>
        <translation>%1 圖片</translation>
    </message>
    <message>
        <source>Session scripts</source>
        <translation>操作腳本</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>所有檔案</translation>
    </message>
    <message>
        <source>(no preview)</source>
        <translation>（無法預覽）</translation>
    </message>
</context>
<context>
    <name>qv::RecentPhotos</name>
    <message>
        <source>The photo %1 no longer exists; it was taken off the recent photos.</source>
        <translation>相片 %1 已不存在，已從最近的相片中移除。</translation>
    </message>
</context>
<context>
    <name>qv::StatusWords</name>
    <message>
        <source>Open a photograph: File &gt; Open image</source>
        <translation>開啟相片：檔案 &gt; 開啟影像</translation>
    </message>
    <message>
        <source>Move the threshold until the hair is black</source>
        <translation>移動閥值，直到頭髮變黑</translation>
    </message>
    <message>
        <source>Region Grow found no dark area: click the black hair on the binarised picture</source>
        <translation>Region Grow 沒有找到深色區域：請在二值化影像上點選黑色的頭髮</translation>
    </message>
    <message>
        <source>Click the hair on the binarised picture</source>
        <translation>在二值化影像上點選頭髮</translation>
    </message>
    <message>
        <source>Press Region Grow</source>
        <translation>按 Region Grow</translation>
    </message>
    <message>
        <source>Click round the face on the feature pane</source>
        <translation>在特徵選取影像上沿著臉部點選</translation>
    </message>
    <message>
        <source>Press Clear arrays: the outline points were clicked on another picture</source>
        <translation>按清除陣列：輪廓點是在另一張影像上點選的</translation>
    </message>
    <message>
        <source>Go on clicking round the face on the feature pane (%1 so far)</source>
        <translation>繼續在特徵選取影像上沿著臉部點選（目前 %1）</translation>
    </message>
    <message>
        <source>1 point</source>
        <translation>1 點</translation>
    </message>
    <message>
        <source>%1 points</source>
        <translation>%1 點</translation>
    </message>
    <message>
        <source>Click more points round the face, or press Connect back to close the outline</source>
        <translation>沿著臉部再點選更多點，或按連回原點封閉輪廓</translation>
    </message>
    <message>
        <source>Draw the face: Second-stage processing &gt; Bezier curve</source>
        <translation>畫出臉部：二次處理 &gt; 貝茲曲線</translation>
    </message>
    <message>
        <source>Fill the face: Action &gt; Fill with skin colour</source>
        <translation>填滿臉部：動作 &gt; 填滿膚色</translation>
    </message>
    <message>
        <source>Put the hair on the face: Second-stage processing &gt; Combine face with hair</source>
        <translation>把頭髮放到臉上：二次處理 &gt; 臉部結合髮型</translation>
    </message>
    <message>
        <source>Open the composition window: Second-stage processing &gt; Open composition window</source>
        <translation>開啟組合視窗：二次處理 &gt; 開啟Form2</translation>
    </message>
    <message>
        <source>Drag an eye, eyebrow, mouth or body from a gallery onto the cartoon</source>
        <translation>從圖庫拖曳眼睛、眉毛、嘴巴或身體到卡通上</translation>
    </message>
    <message>
        <source>Click the cartoon to stamp the part; the composition window's File &gt; Save image (Ctrl+S) saves it</source>
        <translation>點選卡通以蓋上五官；組合視窗的檔案 &gt; 儲存影像（Ctrl+S）儲存卡通</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Save binarisation</source>
        <translation>儲存二值化影像</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Save selection</source>
        <translation>儲存選取範圍</translation>
    </message>
    <message>
        <source>Colour reverse</source>
        <translation>色彩反轉</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>灰階化</translation>
    </message>
    <message>
        <source>Low-pass filter</source>
        <translation>低通濾波</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新呼叫</translation>
    </message>
    <message>
        <source>Skin fill</source>
        <translation>填滿膚色</translation>
    </message>
    <message>
        <source>Skin separation (HSV)</source>
        <translation>膚色分離（HSV）</translation>
    </message>
    <message>
        <source>Skin separation (YCbCr)</source>
        <translation>膚色分離（YCbCr）</translation>
    </message>
    <message>
        <source>Sobel edges</source>
        <translation>Sobel 邊緣偵測</translation>
    </message>
    <message>
        <source>Composition window</source>
        <translation>組合視窗</translation>
    </message>
    <message>
        <source>Bezier outline</source>
        <translation>貝茲曲線</translation>
    </message>
    <message>
        <source>Face with hair</source>
        <translation>臉部結合髮型</translation>
    </message>
    <message>
        <source>Clear outline</source>
        <translation>清除陣列</translation>
    </message>
    <message>
        <source>Region Grow</source>
        <translation>Region Grow</translation>
    </message>
    <message>
        <source>Close outline</source>
        <translation>連回原點</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Record session</source>
        <translation>錄製操作</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止錄製</translation>
    </message>
    <message>
        <source>Run script</source>
        <translation>執行腳本</translation>
    </message>
    <message>
        <source>Save cartoon</source>
        <translation>儲存卡通</translation>
    </message>
    <message>
        <source>Close composition window</source>
        <translation>關閉組合視窗</translation>
    </message>
    <message>
        <source>Eye gallery</source>
        <translation>眼睛圖庫</translation>
    </message>
    <message>
        <source>Eyebrow gallery</source>
        <translation>眉毛圖庫</translation>
    </message>
    <message>
        <source>Mouth gallery</source>
        <translation>嘴巴圖庫</translation>
    </message>
    <message>
        <source>Body gallery</source>
        <translation>身體圖庫</translation>
    </message>
    <message>
        <source>Open framed on the face</source>
        <translation>取臉開檔</translation>
    </message>
    <message>
        <source>Assistant threshold</source>
        <translation>自動閥值</translation>
    </message>
    <message>
        <source>Assistant seed</source>
        <translation>自動種子</translation>
    </message>
    <message>
        <source>Assistant outline</source>
        <translation>自動輪廓</translation>
    </message>
    <message>
        <source>Assistant parts</source>
        <translation>自動五官</translation>
    </message>
    <message>
        <source>Cartoon in one step</source>
        <translation>一鍵卡通</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>閥值</translation>
    </message>
    <message>
        <source>Threshold %1</source>
        <translation>閥值 %1</translation>
    </message>
    <message>
        <source>Seed at (%1, %2)</source>
        <translation>種子於 (%1, %2)</translation>
    </message>
    <message>
        <source>Outline point at (%1, %2)</source>
        <translation>輪廓點於 (%1, %2)</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>選取範圍</translation>
    </message>
    <message>
        <source>Stamp at (%1, %2)</source>
        <translation>蓋章於 (%1, %2)</translation>
    </message>
    <message>
        <source>Click on %1 at (%2, %3)</source>
        <translation>點選 %1 於 (%2, %3)</translation>
    </message>
    <message>
        <source>Mouse on %1</source>
        <translation>滑鼠在 %1 上</translation>
    </message>
    <message>
        <source>Part dropped on the cartoon</source>
        <translation>五官放到卡通上</translation>
    </message>
    <message>
        <source>Typing in %1</source>
        <translation>在 %1 輸入</translation>
    </message>
    <message>
        <source>Show %1</source>
        <translation>顯示 %1</translation>
    </message>
    <message>
        <source>Close %1</source>
        <translation>關閉 %1</translation>
    </message>
    <message>
        <source>there are no outline points to close</source>
        <translation>沒有可封閉的輪廓點</translation>
    </message>
    <message>
        <source>the outline is already empty</source>
        <translation>輪廓已經是空的</translation>
    </message>
    <message>
        <source>no photograph has been opened yet</source>
        <translation>還沒有開啟相片</translation>
    </message>
    <message>
        <source>there are no outline points</source>
        <translation>沒有輪廓點</translation>
    </message>
    <message>
        <source>no photograph is open</source>
        <translation>沒有開啟的相片</translation>
    </message>
    <message>
        <source>no part has been dropped on the cartoon yet</source>
        <translation>還沒有五官放到卡通上</translation>
    </message>
    <message>
        <source>the outline is full</source>
        <translation>輪廓已滿</translation>
    </message>
    <message>
        <source>no dark area round the seed, nothing was grown</source>
        <translation>種子周圍沒有深色區域，沒有長出任何區域</translation>
    </message>
    <message>
        <source>the binarised picture</source>
        <translation>二值化影像</translation>
    </message>
    <message>
        <source>the selection</source>
        <translation>選取範圍</translation>
    </message>
    <message>
        <source>the cartoon</source>
        <translation>卡通</translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <translation>已復原：%1</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>沒有可復原的動作</translation>
    </message>
    <message>
        <source>Redone: %1</source>
        <translation>已重做：%1</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>沒有可重做的動作</translation>
    </message>
    <message>
        <source>Record session: cancelled</source>
        <translation>錄製操作：已取消</translation>
    </message>
    <message>
        <source>Recording the session to %1</source>
        <translation>正在把操作錄製到 %1</translation>
    </message>
    <message>
        <source>Recording stopped</source>
        <translation>錄製已停止</translation>
    </message>
    <message>
        <source>Stop recording: nothing was being recorded</source>
        <translation>停止錄製：沒有正在錄製的操作</translation>
    </message>
    <message>
        <source>Run script: cancelled</source>
        <translation>執行腳本：已取消</translation>
    </message>
    <message>
        <source>Ran the script %1</source>
        <translation>已執行腳本 %1</translation>
    </message>
    <message>
        <source>%1  —  Next: %2</source>
        <translation>%1  —  下一步：%2</translation>
    </message>
    <message>
        <source>%1 stopped: %2</source>
        <translation>%1 中止：%2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1: done</source>
        <translation>%1：完成</translation>
    </message>
    <message>
        <source>%1: cancelled, nothing changed</source>
        <translation>%1：已取消，沒有改變</translation>
    </message>
    <message>
        <source>%1: nothing changed</source>
        <translation>%1：沒有改變</translation>
    </message>
    <message>
        <source>%1: nothing changed (%2)</source>
        <translation>%1：沒有改變（%2）</translation>
    </message>
    <message>
        <source>Saved %1 as %2</source>
        <translation>已將%1儲存為 %2</translation>
    </message>
</context>
<context>
    <name>qv::Messages</name>
    <message>
        <source>The picture is too large to open</source>
        <translation>圖片太大，無法開啟</translation>
    </message>
    <message>
        <source>The picture could not be read (%1)</source>
        <translation>無法讀取圖片（%1）</translation>
    </message>
    <message>
        <source>The picture could not be written (%1)</source>
        <translation>無法寫入圖片（%1）</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as .%1 files; choose a name ending in %2 or %3</source>
        <translation>圖片無法儲存為 .%1 檔案；請選擇以 %2 或 %3 結尾的檔名</translation>
    </message>
    <message>
        <source>Pictures cannot be saved as .%1 files; choose a name ending in %2</source>
        <translation>圖片無法儲存為 .%1 檔案；請選擇以 %2 結尾的檔名</translation>
    </message>
    <message>
        <source>Metafile pictures (.%1) cannot be opened; choose a bitmap, PNG, JPEG or GIF picture</source>
        <translation>無法開啟中繼檔圖片（.%1）；請選擇點陣圖、PNG、JPEG 或 GIF 圖片</translation>
    </message>
    <message>
        <source>The low-pass filter takes pictures of at most %1 x %2 pixels; this one is %3 x %4</source>
        <translation>低通濾波最多處理 %1 x %2 像素的圖片；這張是 %3 x %4</translation>
    </message>
    <message>
        <source>There are no outline points to fill from</source>
        <translation>沒有可用來填滿的輪廓點</translation>
    </message>
    <message>
        <source>The outline holds at most 125 points</source>
        <translation>輪廓最多只能有 125 點</translation>
    </message>
    <message>
        <source>No face found in the picture</source>
        <translation>圖片中找不到臉</translation>
    </message>
    <message>
        <source>No face detector is available</source>
        <translation>沒有可用的臉部偵測器</translation>
    </message>
    <message>
        <source>Open a photo first</source>
        <translation>請先開啟相片</translation>
    </message>
    <message>
        <source>Binarise the picture first</source>
        <translation>請先將影像二值化</translation>
    </message>
    <message>
        <source>No room above the face to look for hair</source>
        <translation>臉部上方沒有空間可找頭髮</translation>
    </message>
    <message>
        <source>The eye gallery has no parts</source>
        <translation>眼睛圖庫沒有五官</translation>
    </message>
    <message>
        <source>The eyebrow gallery has no parts</source>
        <translation>眉毛圖庫沒有五官</translation>
    </message>
    <message>
        <source>The mouth gallery has no parts</source>
        <translation>嘴巴圖庫沒有五官</translation>
    </message>
    <message>
        <source>The body gallery has no parts</source>
        <translation>身體圖庫沒有五官</translation>
    </message>
    <message>
        <source>the data root %1 is in use by process %2; set QUORVALE_ROOT to another folder to work beside it</source>
        <translation>資料根目錄 %1 正由行程 %2 使用中；請把 QUORVALE_ROOT 設為另一個資料夾，才能同時使用</translation>
    </message>
    <message>
        <source>.</source>
        <translation>。</translation>
    </message>
</context>
<context>
    <name>qv::SaveQuestion</name>
    <message>
        <source>Save the cartoon?</source>
        <translation>要儲存卡通嗎？</translation>
    </message>
</context>
</TS>
